// The host's own part of the run: the engine's types for scripts and the callback queue.
#include "bind/EngineTypes.h"
#include "host/HostSettingKeys.h"
#include "host/SubsystemRecord.h"
#include "host/XCallbackLuaManager.h"

LH_SUBSYSTEM(host) {
  SubsystemRecord r;
  r.publish = publishEngineTypes;
  r.frame = {{FramePlace::AfterScripts, 200,
              [] { XCallbackLuaManager::Instance()->updateCallbackLua(); }}};
  r.clear = {{300, false, [] { XCallbackLuaManager::Instance()->clearInfo(); }}};
  using namespace host::keys;
  r.settings = {kPk, kAppId, kLogDevices, kAppVersion, kDeviceId, kPrivacyUrl};
  return r;
}
