#pragma once

#include <memory>

#include "engine/render/ParticleSystem.h"
#include "pool_sound/RecyleObj.h"

// Replays a particle system (not those of child objects) on reuse.
class RecyleParticle : public engine::ComponentOf<RecyleParticle, RecyleObj> {
 public:
  std::weak_ptr<engine::ParticleSystem> particle;

  void start() override;
  void Reuse() override;
};
