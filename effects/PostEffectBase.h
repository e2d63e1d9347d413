#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/camera/CameraListener.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

// Base of the shader-driven post-processes: a shader set in the scene and a material made from
// it on first use.
class PostEffectBase : public engine::Component, public engine::ImageEffect {
 public:
  std::shared_ptr<engine::Shader> shader;
  std::shared_ptr<engine::Material> _material;

  // The material, generated from the shader the first time; null for a missing or
  // unsupported shader.
  std::shared_ptr<engine::Material> _Material();
  // A new material of that shader, marked not to be saved; null when the shader cannot be used.
  static std::shared_ptr<engine::Material> GenerateMaterial(
      const std::shared_ptr<engine::Shader>& shader);

  // For effects that start on a shader of their own: the shader named `defaultShader` unless
  // one was set, and its material; the effect switches itself off when the device has no image
  // effects or the shader cannot be used. False when it did.
  bool setUpMaterial(const char* defaultShader);

 protected:
  PostEffectBase() = default;
  PostEffectBase(const PostEffectBase& other) = default;
};
