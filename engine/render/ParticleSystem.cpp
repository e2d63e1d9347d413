/*
 * Runs a particle system on the frame clock: update() turns frame time into a step, advance() ages
 * and moves the particles, emitting() turns the step into a count and spawn() adds that many under
 * the cap. A stopped system only ceases to emit, so leftover particles keep moving until they
 * expire, while a paused one is held still by update(). time_, carry_ and delayLeft_ take the
 * emission from one frame to the next.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace engine {

namespace {

// Zero for negative and NaN settings read from a scene.
float nonNegative(float v) { return v > 0 ? v : 0; }

}  // namespace

template <class F>
void ParticleSystem::forChildren(F&& f) {
  if (!gameObject()) return;
  Transform& t = gameObject()->transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    for (auto& ps : t.getChild(i)->gameObject()->getComponentsInChildren<ParticleSystem>(true))
      f(*ps);
  }
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() { stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::play(bool withChildren) {
  // A resume skips this block, so the cycle time, the owed fraction and the remaining delay
  // continue and playCount_ stays. Particles left from an earlier run are kept either way.
  if (state_ == State::Stopped) {
    time_ = 0;
    carry_ = 0;
    delayLeft_ = nonNegative(startDelay);
    emitting_ = true;
    ++playCount_;
  }
  state_ = State::Playing;
  if (withChildren) forChildren([](ParticleSystem& ps) { ps.play(false); });
}

void ParticleSystem::stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  state_ = State::Stopped;
  emitting_ = false;
  time_ = 0;
  carry_ = 0;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
  updateRendererBounds();
  if (withChildren) forChildren([behavior](ParticleSystem& ps) { ps.stop(false, behavior); });
}

void ParticleSystem::pause(bool withChildren) {
  state_ = State::Paused;
  if (withChildren) forChildren([](ParticleSystem& ps) { ps.pause(false); });
}

void ParticleSystem::clear(bool withChildren) {
  particles_.clear();
  updateRendererBounds();
  if (withChildren) forChildren([](ParticleSystem& ps) { ps.clear(false); });
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  spawn(count);
  updateRendererBounds();
}

bool ParticleSystem::isAlive(bool withChildren) const {
  if (state_ == State::Playing || !particles_.empty()) return true;
  if (!withChildren || !gameObject()) return false;
  const Transform& t = gameObject()->transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    for (auto& ps : t.getChild(i)->gameObject()->getComponentsInChildren<ParticleSystem>(true))
      if (ps->isAlive(false)) return true;
  }
  return false;
}

int ParticleSystem::capacity() const { return std::clamp(maxParticles, 0, kParticleLimit); }

void ParticleSystem::update() {
  if (state_ == State::Paused) return;
  const double frame = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  const float dt = static_cast<float>(frame) * nonNegative(simulationSpeed);
  // Written as a negation so that NaN stops here too, as does a simulationSpeed of zero.
  if (!(dt > 0)) return;
  advance(dt);
  updateRendererBounds();
}

void ParticleSystem::advance(float dt) {
  // Old particles move before new ones are spawned, so a new particle stays at age 0 where it was
  // emitted until the next update.
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (state_ != State::Playing) return;
  if (emitting_) emitting(dt);
  // A finished one-shot system stops once its last particle is gone.
  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::emitting(float dt) {
  if (delayLeft_ > 0) {
    // The delay takes its part of the step and the rest emits: with 0.3 left and a step of 0.5,
    // 0.2 goes to emission.
    const float used = std::min(delayLeft_, dt);
    delayLeft_ -= used;
    dt -= used;
  }
  const float cycle = std::max(duration, kMinDuration);
  // Bounded so that an infinite rate cannot turn the owed count into NaN.
  const double rate = std::min<double>(nonNegative(emissionRate), 1e9);
  // A huge step (a large simulationSpeed) runs at most kMaxCycles cycles: the rest could not
  // add particles beyond the cap anyway.
  constexpr int kMaxCycles = 64;
  for (int cycles = 0; dt > 0 && emitting_ && cycles < kMaxCycles;) {
    // Cut at the cycle's end: with a cycle of 1, time_ at 0.9 and 0.25 to run, 0.1 finishes this
    // cycle and a looping system puts 0.15 into the next.
    const float step = std::min(dt, cycle - time_);
    // At rate 10 and steps of 0.016 each step owes 0.16, so the seventh reaches 1.12: one particle
    // comes out and 0.12 stays owed.
    carry_ += rate * step;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    // Capped before the cast, as converting a double beyond int's range is undefined. Particles
    // that find no room are dropped, not owed.
    spawn(static_cast<int>(std::min(whole, static_cast<double>(kParticleLimit))));
    time_ += step;
    dt -= step;
    if (time_ >= cycle) {
      ++cycles;
      if (loop) {
        time_ = 0;
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::spawn(int count) {
  // Negative when maxParticles was lowered below the live count; nothing is added then, and the
  // live particles stay.
  const int room = capacity() - particleCount();
  count = std::min(count, room);
  if (count <= 0) return;
  Vector3 origin{0, 0, 0};
  Vector3 forward{0, 0, 1};
  if (gameObject()) {
    origin = gameObject()->transform().position();
    forward = gameObject()->transform().forward();
  }
  const float lifetime = nonNegative(startLifetime);
  if (!(lifetime > 0)) return;  // such a particle would be gone before anyone saw it
  particles_.reserve(particles_.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = forward * startSpeed;
    p.lifetime = lifetime;
    p.size = nonNegative(startSize);
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::updateRendererBounds() {
  if (!gameObject()) return;
  auto r = gameObject()->getComponent<ParticleSystemRenderer>();
  if (!r) return;
  if (particles_.empty()) {
    r->bounds = Bounds(gameObject()->transform().position(), Vector3(0, 0, 0));
    return;
  }
  // Each particle counts as a cube of its size: two of size 1 at x = 0 and x = 3 give a box from
  // -0.5 to 3.5 along x.
  Vector3 lo = particles_.front().position, hi = lo;
  for (const Particle& p : particles_) {
    const Vector3 half(p.size * 0.5f);
    lo = glm::min(lo, p.position - half);
    hi = glm::max(hi, p.position + half);
  }
  r->bounds.setMinMax(lo, hi);
}

}  // namespace engine
