#pragma once

#include <string_view>

// The switchable debug log: Log writes only while AppConst::isCanLog is on;
// warnings and errors always go through.
class XDebug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
};
