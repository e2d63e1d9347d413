#include "effects/PostEffectBase.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

std::shared_ptr<engine::Material> PostEffectBase::_Material() {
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
