/*
 * Builds and copies materials, and packs a texture's scale and offset into one vector property.
 * Each setter reads the vector through st() and writes it back with only its own half changed.
 */
#include "engine/render/Material.h"

namespace engine {

// The base takes its name before shader_ is initialised, so the shader pointer has not been moved
// from yet.
Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Object(name.empty() && shader ? shader->name() : std::move(name)),
      shader_(std::move(shader)) {}

Material::Material(const Material& other)
    : Object(other),
      renderQueue(other.renderQueue),
      dontSave(other.dontSave),
      shader_(other.shader_),
      props_(other.props_) {}

Vector4 Material::st(std::string_view name) const {
  const std::string key = std::string(name) + "_ST";
  // Without a stored vector the texture is unscaled and unshifted, so a first offset of (0.5, 0)
  // is saved as (1, 1, 0.5, 0).
  return props_.has(key) ? props_.getVector(key) : Vector4(1, 1, 0, 0);
}

Vector2 Material::textureOffset(std::string_view name) const {
  const Vector4 v = st(name);
  return {v.z, v.w};
}

Vector2 Material::textureScale(std::string_view name) const {
  const Vector4 v = st(name);
  return {v.x, v.y};
}

void Material::setTextureOffset(std::string_view name, const Vector2& offset) {
  const Vector4 v = st(name);
  props_.setVector(std::string(name) + "_ST", {v.x, v.y, offset.x, offset.y});
}

void Material::setTextureScale(std::string_view name, const Vector2& scale) {
  const Vector4 v = st(name);
  props_.setVector(std::string(name) + "_ST", {scale.x, scale.y, v.z, v.w});
}

}  // namespace engine
