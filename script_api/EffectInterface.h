#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Wraper {

// Sorts an effect's pieces together: the renderers of its particle systems and its sprite
// renderers take one sorting order and one sorting layer.
class EffectInterface : public engine::ComponentOf<EffectInterface> {
 public:
  std::vector<std::weak_ptr<engine::ParticleSystem>> particles;
  std::vector<std::weak_ptr<engine::SpriteRenderer>> sprites;

  void setOrder(std::int32_t order);
  // `layer` is a sorting layer id.
  void setLayer(std::int32_t layer);

  static void registerType();
};

}  // namespace Wraper
