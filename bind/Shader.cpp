/*
 * Exposes shader lookup, shader capabilities and the global shader properties to scripts. Find,
 * PropertyToID and the global setters and getters are functions of the class and need no shader
 * instance, while isSupported and passCount are read from one. Globals are addressed by property
 * name here, not by the number PropertyToID gives. The lambdas forward straight to the engine,
 * apart from the integer pair, which converts on the way.
 */
#include "engine/render/Shader.h"

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "script/Class.h"

namespace bind {

// Shaders by name, and the global properties every shader sees.
void publishShader(script::Runtime& rt) {
  using engine::Color;
  using engine::Shader;
  using engine::Vector4;
  using Tex = std::shared_ptr<engine::Texture>;
  // Integers have no storage of their own: SetGlobalInt and GetGlobalInt use the float of the same
  // name. After SetGlobalFloat with 2.7, GetGlobalInt gives 2, and -2.7 gives -2, as the cast
  // drops the fraction. A float holds whole numbers exactly up to 16777216, so storing 16777217
  // reads back as 16777216. Keep larger ids or bit masks out of it.
  script::Class<Shader>(rt, "Engine.Shader", "A shader known by name.")
      .base<engine::Object>()
      .function("Find", [](const std::string& name) { return Shader::find(name); },
                {"The shader of that name, or nil.", {"name"}})
      .function("PropertyToID", [](const std::string& name) { return Shader::propertyToID(name); },
                {"A stable number for a property name.", {"name"}})
      .property(
          "isSupported", [](Shader& s) { return s.isSupported(); }, "The device can run it.")
      .property(
          "passCount", [](Shader& s) { return s.passCount(); }, "Its passes.")
      .function("SetGlobalFloat",
                [](const std::string& n, float v) { Shader::setGlobalFloat(n, v); },
                {"A float every shader sees.", {"name", "value"}})
      .function(
          "SetGlobalInt",
          [](const std::string& n, int v) { Shader::setGlobalFloat(n, static_cast<float>(v)); },
          {"An integer (kept as a float) every shader sees.", {"name", "value"}})
      .function("SetGlobalColor",
                [](const std::string& n, Color v) { Shader::setGlobalColor(n, v); },
                {"A colour every shader sees.", {"name", "value"}})
      .function("SetGlobalVector",
                [](const std::string& n, Vector4 v) { Shader::setGlobalVector(n, v); },
                {"A vector every shader sees.", {"name", "value"}})
      .function("SetGlobalTexture",
                [](const std::string& n, Tex v) { Shader::setGlobalTexture(n, std::move(v)); },
                {"A texture every shader sees.", {"name", "value"}})
      .function("GetGlobalFloat", [](const std::string& n) { return Shader::getGlobalFloat(n); },
                {"A global float (0 when unset).", {"name"}})
      .function("GetGlobalInt",
                [](const std::string& n) { return static_cast<int>(Shader::getGlobalFloat(n)); },
                {"A global integer (0 when unset).", {"name"}})
      .function("GetGlobalColor", [](const std::string& n) { return Shader::getGlobalColor(n); },
                {"A global colour.", {"name"}})
      .function("GetGlobalVector", [](const std::string& n) { return Shader::getGlobalVector(n); },
                {"A global vector.", {"name"}})
      .function("GetGlobalTexture",
                [](const std::string& n) { return Shader::getGlobalTexture(n); },
                {"A global texture, or nil.", {"name"}});
}

}  // namespace bind
