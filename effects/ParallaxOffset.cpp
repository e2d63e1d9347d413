/*
 * Adds up a horizontal texture offset and writes it to the renderer's material each frame,
 * together with the vertical offset read at start.
 */
#include "effects/ParallaxOffset.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Orl {

ParallaxOffset* ParallaxOffset::CurrentParallaxOffset = nullptr;

void ParallaxOffset::start() {
  CurrentParallaxOffset = this;
  auto renderer = gameObject()->getComponent<engine::Renderer>();
  if (auto m = renderer ? renderer->material() : nullptr) yOffset = m->mainTextureOffset().y;
}

void ParallaxOffset::update() {
  _position += Speed / 300 * static_cast<float>(engine::Time::deltaTime());
  // On a repeating texture, offsets one apart look the same, so the step back does not show: 1.02
  // becomes 0.02.
  if (_position > 1) _position -= 1;
  auto renderer = gameObject()->getComponent<engine::Renderer>();
  if (auto m = renderer ? renderer->material() : nullptr)
    m->setMainTextureOffset({_position, yOffset});
}

void ParallaxOffset::onDestroy() {
  // Destroying an older instance must not clear the pointer to a newer one.
  if (CurrentParallaxOffset == this) CurrentParallaxOffset = nullptr;
}

}  // namespace Orl
