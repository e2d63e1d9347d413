/*
 * Publishes the sprite renderer on top of the common renderer class; its four settings are plain
 * members, so a script's write runs no setter lambda.
 */
#include "engine/render/SpriteRenderer.h"

#include "bind/ComponentClasses.h"
#include "script/Class.h"

namespace bind {

void publishSpriteRenderer(script::Runtime& rt) {
  using engine::SpriteRenderer;
  ComponentClasses::publish<SpriteRenderer, engine::Renderer>(
      rt, "Engine.SpriteRenderer", "Draws a sprite, tinted and optionally flipped.")
      .field("sprite", &SpriteRenderer::sprite, "The sprite drawn.")
      .field("color", &SpriteRenderer::color, "Tint.")
      .field("flipX", &SpriteRenderer::flipX, "Mirrored left to right.")
      .field("flipY", &SpriteRenderer::flipY, "Mirrored top to bottom.");
}

}  // namespace bind
