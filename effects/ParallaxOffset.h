#pragma once

#include "engine/Component.h"

namespace Orl {

// Scrolls its renderer's texture sideways at Speed / 300 per second, keeping the vertical
// offset it started with. The last one to start is CurrentParallaxOffset.
class ParallaxOffset : public engine::ComponentOf<ParallaxOffset> {
 public:
  float Speed = 0;
  static ParallaxOffset* CurrentParallaxOffset;
  float _position = 0;
  float yOffset = 0;
  bool isLevel = true;

  void start() override;
  void update() override;
  void onDestroy() override;
};

}  // namespace Orl
