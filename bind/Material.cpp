/*
 * Exposes materials to scripts: construction from a shader or from another material, properties
 * for the common values, and typed Set and Get methods for values looked up by name. The typed
 * methods come from two helpers that register an id form and a name form under one script name.
 * Ids are turned into names through Shader::idToName before the material is touched, so both forms
 * end in the same name-based call.
 */
#include "engine/render/Material.h"

#include <memory>
#include <string>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "script/Class.h"

namespace bind {

namespace {

using engine::Material;
using engine::Shader;

// Name(property, value) and Name(id, value); the id form first, as an integer never passes
// for a name.
template <class V, class Set>
void setter(script::Class<Material>& c, const char* name, Set set, const char* doc) {
  // V is given explicitly by the caller, since it cannot be deduced from the closure passed as
  // set. Both overloads keep their own copy of set, so they do not depend on this function's
  // parameters. The value arrives by value and is moved on, which spares a texture pointer an
  // extra reference count change.
  c.method(name,
           [set](Material& m, int id, V v) { set(m, engine::Shader::idToName(id), std::move(v)); },
           {doc, {"nameID", "value"}})
      .method(name, [set](Material& m, const std::string& n, V v) { set(m, n, std::move(v)); },
              {doc, {"name", "value"}});
}

// The counterpart of setter for reading. No value type is needed here: the return type follows
// from get, and as the wrapping lambdas declare none, they return by value.
template <class Get>
void getter(script::Class<Material>& c, const char* name, Get get, const char* doc) {
  // As in setter, the id is resolved on every call, not once at registration, because it is an
  // argument from the script.
  c.method(name, [get](Material& m, int id) { return get(m, engine::Shader::idToName(id)); },
           {doc, {"nameID"}})
      .method(name, [get](Material& m, const std::string& n) { return get(m, n); },
              {doc, {"name"}});
}

}  // namespace

// Materials: a shader and the property values it is drawn with.
void publishMaterial(script::Runtime& rt) {
  using engine::Color;
  using engine::Vector2;
  using engine::Vector4;
  using Tex = std::shared_ptr<engine::Texture>;
  // Kept in a named variable because the setter and getter helpers below add their methods through
  // a reference to it and cannot be part of the chain.
  script::Class<Material> c(rt, "Engine.Material", "A shader and its property values.");
  // The two factories both take one shared pointer and are told apart by its type: a Shader starts
  // a new material, a Material is copied.
  c.base<engine::Object>()
      .factory([](std::shared_ptr<Shader> shader) { return std::make_shared<Material>(shader); },
               {"A material drawn with the shader.", {"shader"}})
      .factory(
          [](const std::shared_ptr<Material>& source) {
            // A null source gives a null material, as dereferencing it would be undefined.
            // Otherwise the copy constructor makes a separate Material, so setting a value on the
            // copy does not go through the source object.
            return source ? std::make_shared<Material>(*source) : nullptr;
          },
          {"A copy of a material: same shader and values.", {"source"}})
      .property(
          "shader", [](Material& m) { return m.shader(); },
          [](Material& m, std::shared_ptr<Shader> s) { m.setShader(std::move(s)); },
          "The shader it is drawn with.")
      .property(
          "color", [](Material& m) { return m.color(); },
          [](Material& m, Color v) { m.setColor(v); }, "The \"_Color\" property.")
      .property(
          "mainTexture", [](Material& m) { return m.mainTexture(); },
          [](Material& m, Tex t) { m.setMainTexture(std::move(t)); }, "The \"_MainTex\" property.")
      .property(
          "mainTextureOffset", [](Material& m) { return m.mainTextureOffset(); },
          [](Material& m, Vector2 v) { m.setMainTextureOffset(v); },
          "Offset of \"_MainTex\" in texture space.")
      .property(
          "mainTextureScale", [](Material& m) { return m.mainTextureScale(); },
          [](Material& m, Vector2 v) { m.setMainTextureScale(v); }, "Tiling of \"_MainTex\".")
      .field("renderQueue", &Material::renderQueue, "Drawing order among materials.")
      .method("HasProperty", [](Material& m, const std::string& n) { return m.hasProperty(n); },
              {"A value of that name was set.", {"name"}})
      .method("SetTextureOffset",
              [](Material& m, const std::string& n, Vector2 v) { m.setTextureOffset(n, v); },
              {"Offset of a texture property.", {"name", "value"}})
      .method("GetTextureOffset",
              [](Material& m, const std::string& n) { return m.textureOffset(n); },
              {"Offset of a texture property.", {"name"}})
      .method("SetTextureScale",
              [](Material& m, const std::string& n, Vector2 v) { m.setTextureScale(n, v); },
              {"Tiling of a texture property.", {"name", "value"}})
      .method("GetTextureScale",
              [](Material& m, const std::string& n) { return m.textureScale(n); },
              {"Tiling of a texture property.", {"name"}});
  // From here on the value type named in the angle brackets fixes what the script may pass as the
  // second argument. Each call adds two overloads, so SetFloat accepts an id with a float or a
  // name with a float.
  setter<float>(
      c, "SetFloat", [](Material& m, const std::string& n, float v) { m.setFloat(n, v); },
      "Sets a float property.");
  setter<int>(
      c, "SetInt", [](Material& m, const std::string& n, int v) { m.setInt(n, v); },
      "Sets an integer property (kept as a float).");
  setter<Color>(
      c, "SetColor", [](Material& m, const std::string& n, Color v) { m.setColor(n, v); },
      "Sets a colour property.");
  setter<Vector4>(
      c, "SetVector", [](Material& m, const std::string& n, Vector4 v) { m.setVector(n, v); },
      "Sets a vector property.");
  // The texture is a shared pointer handed along by move: from the script argument into the
  // wrapper, then into setTexture.
  setter<Tex>(
      c, "SetTexture",
      [](Material& m, const std::string& n, Tex v) { m.setTexture(n, std::move(v)); },
      "Sets a texture property.");
  // The getters describe a default for an unset property, so a result of 0 does not show whether
  // the value was set; HasProperty answers that.
  getter(
      c, "GetFloat", [](Material& m, const std::string& n) { return m.getFloat(n); },
      "A float property (0 when unset).");
  getter(
      c, "GetInt", [](Material& m, const std::string& n) { return m.getInt(n); },
      "An integer property (0 when unset).");
  getter(
      c, "GetColor", [](Material& m, const std::string& n) { return m.getColor(n); },
      "A colour property (clear black when unset).");
  getter(
      c, "GetVector", [](Material& m, const std::string& n) { return m.getVector(n); },
      "A vector property (zero when unset).");
  getter(
      c, "GetTexture", [](Material& m, const std::string& n) { return m.getTexture(n); },
      "A texture property, or nil.");
}

}  // namespace bind
