#pragma once

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Wraper {

// Switches a camera's image effects on and off by kind. An object without the effect is left
// alone.
class StandardEffectsWraper {
 public:
  // The component type names looked up on the target.
  static constexpr std::string_view kTonemappingColorGrading = "TonemappingColorGrading";
  static constexpr std::string_view kAntialiasing = "Antialiasing";
  static constexpr std::string_view kVortex = "Vortex";
  static constexpr std::string_view kSunShafts = "SunShafts";
  static constexpr std::string_view kVignetteAndChromaticAberration =
      "VignetteAndChromaticAberration";
  static constexpr std::string_view kMotionBlur = "MotionBlur";

  static void SetTonemappingColorGradingEnable(const std::shared_ptr<engine::GameObject>& target,
                                               bool enable);
  static void SetAntialiasingEnable(const std::shared_ptr<engine::GameObject>& target, bool enable);
  static void SetVortexEnable(const std::shared_ptr<engine::GameObject>& target, bool enable);
  static void SetSunShaftsEnable(const std::shared_ptr<engine::GameObject>& target, bool enable);
  static void SetVignetteAndChromaticAberrationEnable(
      const std::shared_ptr<engine::GameObject>& target, bool enable);
  static void SetMotionBlurEnable(const std::shared_ptr<engine::GameObject>& target, bool enable);

  // The same for any type name.
  static void setEnable(const std::shared_ptr<engine::GameObject>& target, std::string_view type,
                        bool enable);
};

}  // namespace Wraper
