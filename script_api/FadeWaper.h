#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Values.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "host/OrlSingleton.h"
#include "script_api/FadeTargets.h"

namespace engine {
class Material;
}

// Animates one value over a given time along the smoothstep curve, each request as its own
// per-frame routine on this object: a material's float or colour, an image's colour, or the
// twist angle of a camera's vortex effect. The source value is applied in the frame of the
// request; the value for t = 1 itself never is.
class FadeWaper : public Orl::Singleton<FadeWaper> {
 public:
  // Colours of 8 bits per channel, as scripts pass them.
  struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
  };

  // The camera's vortex effect is found among the camera object's components.
  void FadeCameraVortex(const std::shared_ptr<engine::GameObject>& camera, float duration,
                        float source, float target);
  // The same on the camera's own object.
  void FadeCameraVortex(const std::shared_ptr<engine::Camera>& camera, float duration, float source,
                        float target);
  void FadeToFloat(const std::shared_ptr<FadeMaterial>& material, const std::string& floatName,
                   float duration, float source, float target);
  void FadeToColor(const std::shared_ptr<FadeMaterial>& material, const std::string& colorName,
                   float duration, Color32 source, Color32 target);
  // These set the colour back to `source` when they end.
  void FadeColor(const std::shared_ptr<FadeMaterial>& material, const std::string& colorName,
                 float duration, const engine::Color& source, const engine::Color& target);
  // The same on an engine material.
  void FadeToFloat(const std::shared_ptr<engine::Material>& material, const std::string& floatName,
                   float duration, float source, float target);
  void FadeToColor(const std::shared_ptr<engine::Material>& material, const std::string& colorName,
                   float duration, Color32 source, Color32 target);
  void FadeColor(const std::shared_ptr<engine::Material>& material, const std::string& colorName,
                 float duration, const engine::Color& source, const engine::Color& target);
  void FadeColorImage(const std::shared_ptr<engine::Image>& image, float duration,
                      const engine::Color& source, const engine::Color& target);

  // The smoothstep blend of the fades: 3u^2 - 2u^3 for u = t clamped to [0, 1].
  static float smoothstep(float t);

 private:
  template <class M>
  void fadeFloat(const std::shared_ptr<M>& material, const std::string& floatName, float duration,
                 float source, float target);
  template <class M>
  void fadeColor(const std::shared_ptr<M>& material, const std::string& colorName, float duration,
                 const engine::Color& source, const engine::Color& target, bool backToSource);
  template <class V>
  engine::Routine fade(std::function<bool()> alive, std::function<void(const V&)> apply,
                       float duration, V source, V target, bool backToSource);
};
