// Application, device, file and screen functions for scripts.
#include "host/SubsystemRecord.h"
#include "script_api/ScriptApiBindings.h"
#include "script_api/ScriptApiComponents.h"

LH_SUBSYSTEM(script_api) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishScriptUtilities;
  r.components = registerScriptApiComponents;
  return r;
}
