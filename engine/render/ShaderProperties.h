/*
 * Keeps shader values by name in one map of variants. The typed setters go through set(), which
 * replaces a value and its kind together, and the typed getters go through get(), which returns a
 * fallback for a missing name. Only has(), find() and all() tell a missing name from a stored
 * fallback.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Values.h"

namespace engine {

class Texture;

using ShaderValue = std::variant<float, Color, Vector4, Matrix4x4, std::shared_ptr<Texture>>;

// Named values handed to shaders: the properties of a material, or the global ones. A value read
// as another kind than it was written reads as that kind's zero (textures: null).
class ShaderProperties {
 public:
  void setFloat(std::string_view name, float v) { set(name, v); }
  void setColor(std::string_view name, const Color& v) { set(name, v); }
  void setVector(std::string_view name, const Vector4& v) { set(name, v); }
  void setMatrix(std::string_view name, const Matrix4x4& v) { set(name, v); }
  void setTexture(std::string_view name, std::shared_ptr<Texture> v) { set(name, std::move(v)); }

  float getFloat(std::string_view name) const { return get<float>(name, 0.0f); }
  Color getColor(std::string_view name) const { return get<Color>(name, Color{0, 0, 0, 0}); }
  Vector4 getVector(std::string_view name) const { return get<Vector4>(name, Vector4(0)); }
  // The fallback is Matrix4x4(1), not a zero matrix.
  Matrix4x4 getMatrix(std::string_view name) const { return get<Matrix4x4>(name, Matrix4x4(1)); }
  std::shared_ptr<Texture> getTexture(std::string_view name) const {
    return get<std::shared_ptr<Texture>>(name, nullptr);
  }

  bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
  // The pointer aims into the map: adding other names keeps it valid, setting the same name
  // changes what it shows, and clear() leaves it dangling.
  const ShaderValue* find(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, ShaderValue, std::less<>>& all() const { return values_; }
  void clear() { values_.clear(); }

 private:
  void set(std::string_view name, ShaderValue v) {
    auto it = values_.find(name);
    if (it == values_.end())
      values_.emplace(std::string(name), std::move(v));
    else
      it->second = std::move(v);
  }
  template <class T>
  T get(std::string_view name, T fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    // A name set as a float and read as a Color gives null here, so no exception is thrown.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
  }

  // std::less<> allows lookup by string_view without building a std::string.
  std::map<std::string, ShaderValue, std::less<>> values_;
};

}  // namespace engine
