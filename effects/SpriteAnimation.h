#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Orl {

// A flip-book: shows the next sprite every frameTime seconds, cycling with loop or stopping on
// the last one without.
class SpriteAnimation : public engine::ComponentOf<SpriteAnimation> {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  float frameTime = 0.3f;
  bool loop = true;
  std::weak_ptr<engine::SpriteRenderer> spriteRender;

  void start() override;
  void update() override;
  int currentFrame() const { return currentFrame_; }

 private:
  float currentFrameTime_ = 0;
  int currentFrame_ = 0;
};

}  // namespace Orl
