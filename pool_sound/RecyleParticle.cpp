/*
 * Finds a particle system on its own object unless one was assigned, and replays it.
 */
#include "pool_sound/RecyleParticle.h"

#include "engine/GameObject.h"

void RecyleParticle::start() {
  if (!particle.lock() && gameObject())
    particle = gameObject()->getComponent<engine::ParticleSystem>();
}

void RecyleParticle::Reuse() {
  if (auto p = particle.lock()) p->play(false);
}
