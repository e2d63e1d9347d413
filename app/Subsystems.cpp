/*
 * Fills the registries that the engine and the Lua side draw on: component types, script
 * publishers and one built-in module. The publishers and the module's opening function are handed
 * over as functions, not called here.
 */
#include "app/Subsystems.h"

#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "host/BuiltinModules.h"
#include "host/EngineBindings.h"
#include "host/ScriptApi.h"
#include "http/HttpBindings.h"
#include "map/MapBindings.h"
#include "map/MapComponents.h"
#include "net/NetBindings.h"
#include "net/PbModule.h"
#include "pool_sound/PoolComponents.h"
#include "pool_sound/PoolSoundBindings.h"
#include "resource/ResourceBindings.h"
#include "resource/ResourceWaperBindings.h"
#include "script_api/ScriptApiBindings.h"
#include "util/ComputeTest.h"
#include "util/DecimalBindings.h"
#include "util/UtilBindings.h"

void registerSubsystems() {
  // A second call returns at once, so nothing is registered twice. The flag is set before the
  // work, so a call made from inside one of the registrations returns too.
  static bool done = false;
  if (done) return;
  done = true;
  // Component types that scene and template files may name.
  engine::registerRenderComponents();
  engine::registerPhysicsComponents();
  engine::registerAudioComponents();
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
  BuiltinModules::add("pb", luaopen_pb);
}
