/*
 * Publishes the renderer's blit commands and its face culling switch to scripts, as static members
 * that forward straight to the engine.
 */
#include <memory>
#include <optional>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "script/Class.h"

namespace bind {

// Engine.Graphics, the drawing commands of the renderer (the UI's Graphic lives in
// bind/Graphics.cpp).
void publishGraphicsCommands(script::Runtime& rt) {
  using engine::Graphics;
  using engine::Material;
  using engine::RenderTexture;
  using Target = std::shared_ptr<RenderTexture>;
  // Blit has two forms under one name, a plain copy and one through a material. Render targets
  // arrive as shared pointers, where null as `dest` stands for the screen.
  script::Class<Graphics>(rt, "Engine.Graphics", "Drawing commands; each blit is recorded.")
      .function("Blit", [](Target source, Target dest) { Graphics::blit(source, dest); },
                {"Copies a picture (dest nil: the screen).", {"source", "dest"}})
      .function(
          "Blit",
          [](Target source, Target dest, std::shared_ptr<Material> mat, std::optional<int> pass) {
            // An omitted pass becomes -1, which runs every pass, whereas an explicit 0 is
            // forwarded as 0 and selects a single pass.
            Graphics::blit(source, dest, mat, pass.value_or(-1));
          },
          {"Draws source into dest through a material's pass (-1: every pass).",
           {"source", "dest", "mat", "pass"}})
      .staticProperty(
          "invertCulling", [] { return Graphics::invertCulling(); },
          [](bool on) { Graphics::setInvertCulling(on); }, "Front and back faces swapped.");
}

}  // namespace bind
