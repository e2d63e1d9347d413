#pragma once

#include <cstdint>
#include <string>

#include "script/Value.h"

// Analytics entry points the scripts call on every platform. This build gives them no body:
// every argument is accepted and ignored.
class XTDWaper {
 public:
  static void logTD(const std::string& /*eventName*/, const std::string& /*value*/) {}
  static void tdAccountRegister(const std::string& /*accountid*/) {}
  static void tdAccountLogin(const std::string& /*accountid*/) {}
  static void tdGASetLevel(std::int32_t /*level*/) {}
  static void tdGASetServer(const std::string& /*server*/) {}
  static void tdGASetMissionBegin(const std::string& /*missionId*/) {}
  static void tdGASetMissionCompleted(const std::string& /*missionId*/) {}
  static void tdGASetMissionFail(const std::string& /*missionId*/, const std::string& /*failStr*/) {
  }
  // value: a table of text keys to any values.
  static void tdGAEvent(const std::string& /*eventName*/, const script::Value& /*value*/) {}
};

// Another analytics service's entry points; accepted and ignored as well.
class XJWaper {
 public:
  static void logAjEvent(const std::string& /*eventName*/) {}
  // value: a table of text keys to texts.
  static void logCustomEvent(const std::string& /*eventName*/, const script::Value& /*value*/) {}
};
