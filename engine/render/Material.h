/*
 * Holds a shader together with a set of named values. Setters and getters by name go straight to
 * props_; the setters by number turn the number into its name first and then take the same path,
 * so both reach the same entry. The _Color and _MainTex shortcuts do likewise with a fixed name.
 * Graphics::blit copies the whole set through properties(), which is how a record keeps its values
 * after the material changes.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// A shader and the property values it is drawn with. Texture offset and scale are kept per
// texture property as "<name>_ST" = (scale.x, scale.y, offset.x, offset.y).
class Material : public Object {
 public:
  explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
  // A new material with the same shader and values.
  Material(const Material& other);

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  // Only the pointer changes: the values, the name and renderQueue stay as they were, even if the
  // new shader uses other properties.
  void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  void setFloat(std::string_view name, float v) { props_.setFloat(name, v); }
  // Integers are stored as floats, which are exact up to 16777216 in size; 16777217 comes back as
  // 16777216.
  void setInt(std::string_view name, int v) { props_.setFloat(name, static_cast<float>(v)); }
  void setColor(std::string_view name, const Color& v) { props_.setColor(name, v); }
  void setVector(std::string_view name, const Vector4& v) { props_.setVector(name, v); }
  void setMatrix(std::string_view name, const Matrix4x4& v) { props_.setMatrix(name, v); }
  void setTexture(std::string_view name, std::shared_ptr<Texture> v) {
    props_.setTexture(name, std::move(v));
  }
  float getFloat(std::string_view name) const { return props_.getFloat(name); }
  // The fraction is cut toward zero, so a stored 2.9 reads as 2 and -2.9 as -2.
  int getInt(std::string_view name) const { return static_cast<int>(props_.getFloat(name)); }
  Color getColor(std::string_view name) const { return props_.getColor(name); }
  Vector4 getVector(std::string_view name) const { return props_.getVector(name); }
  Matrix4x4 getMatrix(std::string_view name) const { return props_.getMatrix(name); }
  std::shared_ptr<Texture> getTexture(std::string_view name) const {
    return props_.getTexture(name);
  }
  // Asks the material's values alone; the shader is not consulted here.
  bool hasProperty(std::string_view name) const { return props_.has(name); }

  // By property number (Shader::propertyToID).
  void setFloat(int id, float v) { setFloat(Shader::idToName(id), v); }
  void setColor(int id, const Color& v) { setColor(Shader::idToName(id), v); }
  void setVector(int id, const Vector4& v) { setVector(Shader::idToName(id), v); }
  void setMatrix(int id, const Matrix4x4& v) { setMatrix(Shader::idToName(id), v); }
  void setTexture(int id, std::shared_ptr<Texture> v) {
    setTexture(Shader::idToName(id), std::move(v));
  }

  // "_Color" and "_MainTex".
  Color color() const { return getColor("_Color"); }
  void setColor(const Color& c) { setColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

  Vector2 textureOffset(std::string_view name) const;
  void setTextureOffset(std::string_view name, const Vector2& offset);
  Vector2 textureScale(std::string_view name) const;
  void setTextureScale(std::string_view name, const Vector2& scale);
  Vector2 mainTextureOffset() const { return textureOffset("_MainTex"); }
  // Lands in the _MainTex_ST vector and keeps the scale already there.
  void setMainTextureOffset(const Vector2& o) { setTextureOffset("_MainTex", o); }
  Vector2 mainTextureScale() const { return textureScale("_MainTex"); }
  void setMainTextureScale(const Vector2& s) { setTextureScale("_MainTex", s); }

  int renderQueue = 2000;
  // Made at run time and not to be written back to an asset.
  bool dontSave = false;

  // A reference to the live values: later setters show through it, so a caller that needs a
  // snapshot has to copy it.
  const ShaderProperties& properties() const { return props_; }

 private:
  Vector4 st(std::string_view name) const;
  std::shared_ptr<Shader> shader_;
  ShaderProperties props_;
};

}  // namespace engine
