/*
 * Adds up frame time and steps an index through the sprite list, handing each new sprite to a
 * renderer it does not own.
 */
#include "effects/SpriteAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace Orl {

void SpriteAnimation::start() {
  if (!spriteRender.lock()) spriteRender = gameObject()->getComponent<engine::SpriteRenderer>();
}

void SpriteAnimation::update() {
  // An empty list would make the modulo below divide by zero.
  if (sprites.empty()) return;
  currentFrameTime_ += static_cast<float>(engine::Time::deltaTime());
  if (currentFrameTime_ < frameTime) return;
  currentFrameTime_ = 0;
  const int count = static_cast<int>(sprites.size());
  // With three sprites, index 2 is followed by 0 when looping and by 2 again otherwise.
  currentFrame_ = loop ? (currentFrame_ + 1) % count : std::min(currentFrame_ + 1, count - 1);
  if (auto renderer = spriteRender.lock()) renderer->sprite = sprites[currentFrame_];
}

}  // namespace Orl
