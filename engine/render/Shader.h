#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// A shader known by name. The shaders themselves are engine assets this host does not have;
// which names exist, how many passes each has and whether the device supports it come from the
// settings ("render.shaders": names, or {"name", "passes", "supported"} records) on top of a few
// built-in ones. Global properties are what every shader sees in addition to its material's.
class Shader : public Object {
 public:
  // The same object for the same name; null for a name no shader has.
  static std::shared_ptr<Shader> find(std::string_view name);

  bool isSupported() const { return supported_; }
  int passCount() const { return passes_; }

  // Stable small numbers for property names, so hot code can skip the string.
  static int propertyToID(std::string_view name);
  // "" for a number no name was given.
  static std::string idToName(int id);

  static void setGlobalFloat(std::string_view name, float v) { globals().setFloat(name, v); }
  static void setGlobalColor(std::string_view name, const Color& v) { globals().setColor(name, v); }
  static void setGlobalVector(std::string_view name, const Vector4& v) {
    globals().setVector(name, v);
  }
  static void setGlobalMatrix(std::string_view name, const Matrix4x4& v) {
    globals().setMatrix(name, v);
  }
  static void setGlobalTexture(std::string_view name, std::shared_ptr<Texture> v) {
    globals().setTexture(name, std::move(v));
  }
  static float getGlobalFloat(std::string_view name) { return globals().getFloat(name); }
  static Color getGlobalColor(std::string_view name) { return globals().getColor(name); }
  static Vector4 getGlobalVector(std::string_view name) { return globals().getVector(name); }
  static Matrix4x4 getGlobalMatrix(std::string_view name) { return globals().getMatrix(name); }
  static std::shared_ptr<Texture> getGlobalTexture(std::string_view name) {
    return globals().getTexture(name);
  }
  static ShaderProperties& globals();

  // Forgets the shaders found so far and the global properties (for tests and restarts).
  static void reset();

  Shader(std::string name, int passes, bool supported);

 private:
  int passes_;
  bool supported_;
};

}  // namespace engine
