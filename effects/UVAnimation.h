#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

// Scrolls its renderer's main texture by uvOffsetSpeed per second, wrapping the offset into
// -1..1.
class UVAnimation : public engine::ComponentOf<UVAnimation> {
 public:
  bool pauseTimer = false;  // true: follow the scaled clock (and stop with it)
  engine::Vector2 uvDefaultTiling{1, 1};
  engine::Vector2 uvDefaultOffset{0, 0};
  engine::Vector2 uvOffsetSpeed{0, 0};
  engine::Color matDefaultColor{1, 1, 1, 1};

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  engine::Vector2 offset() const { return offset_; }
  const std::shared_ptr<engine::Material>& material() const { return material_; }

 private:
  std::weak_ptr<engine::Renderer> renderer_;
  std::shared_ptr<engine::Material> material_;
  engine::Vector2 offset_{0, 0};
  engine::Vector2 tiling_{1, 1};
};
