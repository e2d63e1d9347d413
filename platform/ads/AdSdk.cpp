/*
 * Prints ad information as JSON and holds the process-wide SDK pointer behind a mutex.
 */
#include "platform/ads/AdSdk.h"

#include <mutex>
#include <utility>

namespace platform::ads {

namespace {

std::mutex& slotMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<AdSdk>& slot() {
  static std::shared_ptr<AdSdk> s;
  return s;
}

}  // namespace

std::string ATCallbackInfo::toString() const {
  nlohmann::json j = {{"adunit_id", adunit_id},
                      {"network_firm_id", network_firm_id},
                      {"adsource_id", adsource_id},
                      {"ecpm", ecpm}};
  return j.dump();
}

std::shared_ptr<AdSdk> AdSdk::current() {
  std::lock_guard lock(slotMutex());
  // The copy keeps the SDK alive for its holder even if another replaces it; null until one is
  // set.
  return slot();
}

std::shared_ptr<AdSdk> AdSdk::setCurrent(std::shared_ptr<AdSdk> sdk) {
  std::lock_guard lock(slotMutex());
  // Returning the old pointer lets the caller restore it, and releases it outside the lock.
  return std::exchange(slot(), std::move(sdk));
}

}  // namespace platform::ads
