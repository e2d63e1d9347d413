// Application, device, file and screen functions for scripts.
#include "host/SubsystemRecord.h"
#include "script_api/ScriptApiBindings.h"
#include "script_api/ScriptApiComponents.h"
#include "script_api/WraperComponents.h"

// Only fills in a record: components are registered when the stored lambda is called, wraper
// components first, not while the record is built.
LH_SUBSYSTEM(script_api) {
  SubsystemRecord r;
  r.needs = {"host", "pool_sound", "effects", "ui"};
  r.publish = publishScriptUtilities;
  r.components = [] {
    registerWraperComponents();
    registerScriptApiComponents();
  };
  return r;
}
