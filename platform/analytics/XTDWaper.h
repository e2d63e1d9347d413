#pragma once

#include "script/Value.h"

// Analytics entry points the scripts call on every platform. This build sends nothing: every
// argument, of any kind and absent ones included, is accepted, and the event is written to
// the platform trace (sdk "analytics") with its arguments under their names.
class XTDWaper {
 public:
  using Arg = script::Value;
  static void logTD(const Arg& eventName, const Arg& value);
  static void tdAccountRegister(const Arg& accountid);
  static void tdAccountLogin(const Arg& accountid);
  static void tdGASetLevel(const Arg& level);
  static void tdGASetServer(const Arg& server);
  static void tdGASetMissionBegin(const Arg& missionId);
  static void tdGASetMissionCompleted(const Arg& missionId);
  static void tdGASetMissionFail(const Arg& missionId, const Arg& failStr);
  // value: a table of text keys to any values.
  static void tdGAEvent(const Arg& eventName, const Arg& value);
};

// Another analytics service's entry points; accepted and traced as well.
class XJWaper {
 public:
  using Arg = script::Value;
  static void logAjEvent(const Arg& eventName);
  // value: a table of text keys to texts.
  static void logCustomEvent(const Arg& eventName, const Arg& value);
};
