#include "app/Subsystems.h"

#include "host/EngineBindings.h"
#include "host/ScriptApi.h"
#include "script_api/ScriptApiBindings.h"

void registerSubsystems() {
  static bool done = false;
  if (done) return;
  done = true;
  ScriptApi::add("engine", publishEngineTypes);
  ScriptApi::add("script_api", publishScriptUtilities);
}
