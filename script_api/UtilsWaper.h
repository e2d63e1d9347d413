#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Values.h"

// Host services for scripts that belong to no larger subsystem: application control, device
// and version facts, time stamps, files, compression, colours, scene-tree functions and
// debug drawing.
class UtilsWaper {
 public:
  static constexpr std::int64_t kTicksTo1970 = 621355968000000000;  // 0001-01-01 to 1970-01-01

  // Application control. Both stop the scripts at once and release the runtime at the start of
  // the next frame, once the script that asked has returned. A quit with a code (0 to 255)
  // makes it the process's exit status.
  static void QuitApplication(std::optional<std::int32_t> code = std::nullopt);
  static void restartApp(const std::string& destroyGOStr);
  static void LoadSceneInBuild(std::int32_t index);
  static void SetTargetFrameRate(std::int32_t tF);

  // Device and version facts.
  static bool isEditor() { return false; }
  static std::string getSystemType();
  static std::int32_t getLaunchCount();
  static std::int32_t getMVDVersion();
  static std::string getDeviceID();
  static std::int32_t getLaunchTimeStamp();
  static double getCurrentTimeStamp();
  // The same from a given clock, in 100-nanosecond ticks since 0001-01-01 UTC.
  static std::int32_t launchTimeStampAt(std::int64_t nowTicks);
  static double currentTimeStampAt(std::int64_t nowTicks);
  static double getBatteryLevel();

  // Native bridge pass-throughs.
  static std::string getLocaleInfo();
  static std::string getBundleVersionCore();
  static bool canOpenURL(const std::string& urlStr);
  static bool isRootSystem();
  static void setVibrator(std::int32_t feedbacktype);
  static void joinQGroup(const std::string& groupUin, const std::string& key);

  // Data and files. The reads call the script global `callbackStr` frames later.
  static void readFileString(const std::string& fileName, const std::string& callbackStr);
  static void readFileBytes(const std::string& fileName, const std::string& callbackStr);
  static std::string generateMd5(const std::string& sourceStr);
  static std::int32_t GetStringByteLength(const std::string& tStr);
  static std::optional<std::vector<std::uint8_t>> CompressGZib(
      const std::optional<std::vector<std::uint8_t>>& inData);
  static std::optional<std::vector<std::uint8_t>> DecompressGZib(
      const std::optional<std::vector<std::uint8_t>>& inData);
  static void CopyToSysBuffer(const std::optional<std::string>& str);
  static void pingServer(const std::string& ip, std::int32_t callback) {
    (void)ip;
    (void)callback;
  }

  // Scene objects, UI and colours.
  static std::shared_ptr<engine::GameObject> FindChildren(engine::GameObject& go,
                                                          const std::string& name);
  static void setLayer(engine::GameObject& go, std::int32_t layer);
  // Every UI effect on the object (or the component's object) and below it, inactive ones too;
  // nil does nothing.
  static void SetUIEffectEnabled(const std::shared_ptr<engine::GameObject>& obj, bool value);
  static void SetUIEffectEnabled(const std::shared_ptr<engine::Component>& cpnt, bool value);
  static engine::Color GetColorByHexCol(const std::string& hStr);
  static void SetDeviceVibrate();
  static void DrawLine(float sx, float sy, float sz, float ex, float ey, float ez,
                       const engine::Color& color, float duration);
  static void DrawCircle(const engine::Vector3& p, float radius, const engine::Color& color,
                         float duration);
};
