/*
 * Makes a material from a shader on demand and keeps it for later calls.
 */
#include "effects/PostEffectBase.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"

std::shared_ptr<engine::Material> PostEffectBase::_Material() {
  // A failure is not remembered: _material stays null and the next call tries again. Once made,
  // the material stays even if shader is changed.
  if (!_material) _material = GenerateMaterial(shader);
  return _material;
}

std::shared_ptr<engine::Material> PostEffectBase::GenerateMaterial(
    const std::shared_ptr<engine::Shader>& shader) {
  if (!shader || !shader->isSupported()) return nullptr;
  auto material = std::make_shared<engine::Material>(shader);
  material->dontSave = true;
  return material;
}

bool PostEffectBase::setUpMaterial(const char* defaultShader) {
  if (!shader) shader = engine::Shader::find(defaultShader);
  // The device is checked first, so no material is made where image effects are missing.
  if (!engine::SystemInfo::supportsImageEffects() || !_Material()) {
    setEnabled(false);
    return false;
  }
  return true;
}
