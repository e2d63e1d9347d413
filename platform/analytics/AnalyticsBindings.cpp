/*
 * Registers the two analytics classes with the script runtime, so that scripts calling them find
 * the functions although their bodies are empty.
 */
#include "platform/analytics/AnalyticsBindings.h"

#include "platform/analytics/XTDWaper.h"
#include "script/Class.h"

void publishAnalytics(script::Runtime& rt) {
  // The quoted names are given separately from the C++ members, so renaming a member does not
  // rename what is published. tdGASetLevel takes an integer and tdGAEvent a script value as its
  // second argument; the others take only text.
  script::Class<XTDWaper>(rt, "XTDWaper", "Analytics events; accepted and ignored.")
      .function("logTD", &XTDWaper::logTD, {"Ignored.", {"eventName", "value"}})
      .function("tdAccountRegister", &XTDWaper::tdAccountRegister, {"Ignored.", {"accountid"}})
      .function("tdAccountLogin", &XTDWaper::tdAccountLogin, {"Ignored.", {"accountid"}})
      .function("tdGASetLevel", &XTDWaper::tdGASetLevel, {"Ignored.", {"level"}})
      .function("tdGASetServer", &XTDWaper::tdGASetServer, {"Ignored.", {"server"}})
      .function("tdGASetMissionBegin", &XTDWaper::tdGASetMissionBegin, {"Ignored.", {"missionId"}})
      .function("tdGASetMissionCompleted", &XTDWaper::tdGASetMissionCompleted,
                {"Ignored.", {"missionId"}})
      .function("tdGASetMissionFail", &XTDWaper::tdGASetMissionFail,
                {"Ignored.", {"missionId", "failStr"}})
      .function("tdGAEvent", &XTDWaper::tdGAEvent, {"Ignored.", {"eventName", "value"}});
  // logCustomEvent takes its value as a script::Value, which lets a table be passed.
  script::Class<XJWaper>(rt, "XJWaper", "Analytics events; accepted and ignored.")
      .function("logAjEvent", &XJWaper::logAjEvent, {"Ignored.", {"eventName"}})
      .function("logCustomEvent", &XJWaper::logCustomEvent, {"Ignored.", {"eventName", "value"}});
}
