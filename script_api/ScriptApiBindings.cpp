#include "script_api/ScriptApiBindings.h"

#include "script/Class.h"
#include "script_api/UtilsWaper.h"

void publishScriptUtilities(script::Runtime& rt) {
  script::Class<UtilsWaper>(rt, "UtilsWaper", "Application control and device facts.")
      .function("isEditor", &UtilsWaper::isEditor, "Always false.")
      .function("getSystemType", &UtilsWaper::getSystemType, "The platform name, \"android\".")
      .function("getLaunchCount", &UtilsWaper::getLaunchCount,
                "Launches of this installation, this one included.")
      .function("getMVDVersion", &UtilsWaper::getMVDVersion, "The local content version.")
      .function("getDeviceID", &UtilsWaper::getDeviceID, "The device's unique identifier.")
      .function("SetTargetFrameRate", &UtilsWaper::SetTargetFrameRate,
                {"Sets the engine's target frame rate.", {"tF"}});
}
