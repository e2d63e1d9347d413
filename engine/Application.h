#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Settings.h"
#include "engine/SystemLanguage.h"

namespace engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

struct AppPaths {
  std::string persistentDataPath;   // writable directory
  std::string streamingAssetsPath;  // packaged, read-only data
};

// Facts about the application and the device, all taken from the settings object so that tests
// and command lines can set them. Settings keys (all optional):
//   version, platform, deviceUniqueIdentifier, systemLanguage (a SystemLanguage name),
//   batteryLevel (0..1, -1 unknown), internetReachability (a NetworkReachability name),
//   targetFrameRate, persistentDataPath, streamingAssetsPath (used when `paths` leaves them
//   empty), screenWidth, screenHeight, safeArea ([x,y,w,h]),
//   screen.{width,height,safeArea,orientation,dpi}.
class Application {
 public:
  // Frames per second used when targetFrameRate is not above zero.
  static constexpr int kDefaultFrameRate = 30;

  static void configure(const nlohmann::json& settings, const AppPaths& paths = {});
  static const Settings& settings();

  static const std::string& persistentDataPath();
  static const std::string& streamingAssetsPath();
  static const std::string& version();
  // Platform name as the settings give it (default "Android").
  static const std::string& platform();
  static const std::string& deviceUniqueIdentifier();
  static SystemLanguage systemLanguage();
  // Charge from 0 to 1; -1 when the device reports none.
  static float batteryLevel();
  static NetworkReachability internetReachability();
  static void setInternetReachability(NetworkReachability r);

  // -1 (the default) paces at kDefaultFrameRate.
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  static bool isFocused();
  static bool isPaused();
  // Asks the main loop to stop after the current frame.
  static void quit();
  // The same, with the status the process should end with (0 to 255; the first status asked
  // for wins) and, for a non-zero one, a line saying why.
  static void quit(int exitCode, std::string reason = {});
  // The status asked for since the last configure(), if any, and its line.
  static std::optional<int> exitCode();
  static const std::string& exitReason();

  // Back to the defaults (no settings, empty paths).
  static void reset();

 private:
  friend class Engine;
  static void setFocused(bool focused);
  static void setPaused(bool paused);
};

}  // namespace engine
