// Advertising: XToponWaper for scripts; one queued notification delivered after "update_lua"
// once the SDK is initialised; reset on quit and restart.
#include "host/SubsystemRecord.h"
#include "platform/ads/AdsBindings.h"
#include "platform/ads/XToponManager.h"

LH_SUBSYSTEM(ads) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishAds;
  r.frame = {{FramePlace::AfterScripts, 100, [] {
                auto manager = XToponManager::existing();
                if (manager && manager->isInitedAds) manager->updateCallback();
              }}};
  r.clear = {{200, false, [] { XToponManager::Instance()->clearInfo(); }}};
  return r;
}
