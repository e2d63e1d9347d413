#pragma once

#include <cstdint>
#include <string>

// Host services for scripts that belong to no larger subsystem: application control and
// device and version facts.
class UtilsWaper {
 public:
  static bool isEditor() { return false; }
  static std::string getSystemType();
  static std::int32_t getLaunchCount();
  static std::int32_t getMVDVersion();
  static std::string getDeviceID();
  static void SetTargetFrameRate(std::int32_t tF);
};
