#include "app/Subsystems.h"

#include "host/EngineBindings.h"
#include "http/HttpBindings.h"
#include "map/MapBindings.h"
#include "map/MapComponents.h"
#include "pool_sound/PoolComponents.h"
#include "pool_sound/PoolSoundBindings.h"
#include "resource/ResourceWaperBindings.h"
#include "util/ComputeTest.h"
#include "host/ScriptApi.h"
#include "host/BuiltinModules.h"
#include "net/NetBindings.h"
#include "net/PbModule.h"
#include "platform/ads/AdsBindings.h"
#include "platform/login/LoginBindings.h"
#include "platform/store/StoreBindings.h"
#include "platform/gamecenter/GameCenterBindings.h"
#include "platform/push/PushBindings.h"
#include "platform/analytics/AnalyticsBindings.h"
#include "resource/ResourceBindings.h"
#include "util/DecimalBindings.h"
#include "util/UtilBindings.h"
#include "script_api/ScriptApiBindings.h"

void registerSubsystems() {
  static bool done = false;
  if (done) return;
  done = true;
  // Component types that scene and template files may name.
  Map::registerComponents();
  ComputeTest::registerType();
  registerPoolComponents();
  ScriptApi::add("engine", publishEngineTypes);
  ScriptApi::add("script_api", publishScriptUtilities);
  ScriptApi::add("resource_bundles", publishResourceBundles);
  ScriptApi::add("pool_sound", publishPoolSound);
  ScriptApi::add("http", publishHttp);
  ScriptApi::add("net", publishNet);
  ScriptApi::add("util", publishUtil);
  ScriptApi::add("resource", publishResource);
  ScriptApi::add("decimal", publishDecimal);
  ScriptApi::add("map", publishMap);
  ScriptApi::add("ads", publishAds);
  ScriptApi::add("login", publishLogin);
  ScriptApi::add("store", publishStore);
  ScriptApi::add("gamecenter", publishGameCenter);
  ScriptApi::add("push", publishPush);
  ScriptApi::add("analytics", publishAnalytics);
  BuiltinModules::add("pb", luaopen_pb);
}
