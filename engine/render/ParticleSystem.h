#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {

class ParticleSystemRenderer;

// One live particle, in world space.
struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 0;
  float size = 1;
  Color color{1, 1, 1, 1};
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// Emits particles from its object's position along its forward axis, `emissionRate` per second
// of the game clock (scaled frame time x simulationSpeed), for `duration` seconds or, with
// `loop`, until stopped. Nothing is random, so a run's counts are the same every time. Play,
// stop, pause and clear reach the systems on child objects unless told otherwise; the
// renderer on the same object gets the box around the live particles after each update.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  // Live particles a system may hold whatever maxParticles says.
  static constexpr int kParticleLimit = 100000;
  // Shorter durations are treated as this, so that a loop always moves on.
  static constexpr float kMinDuration = 0.05f;

  bool playOnAwake = false;
  float duration = 5;
  bool loop = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor{1, 1, 1, 1};
  float emissionRate = 10;
  int maxParticles = 1000;
  float simulationSpeed = 1;
  // Runs on unscaled frame time (ignores the time scale).
  bool useUnscaledTime = false;

  // Switched on: plays when playOnAwake. Switched off: stops and drops its particles, so a
  // pooled object does not come back mid-burst.
  void onEnable() override;
  void onDisable() override;
  void update() override;

  // From the start when stopped, resumes when paused; a playing system goes on as it was.
  void play(bool withChildren = true);
  // Emission ends; the particles already out live out their lifetime unless cleared.
  void stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Holds emission and particles still.
  void pause(bool withChildren = true);
  // Removes every live particle; playing systems keep playing.
  void clear(bool withChildren = true);
  // Emits `count` particles now (capped by maxParticles), playing or not.
  void emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  // Playing or with live particles, here or (withChildren) on a child system.
  bool isAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  // Times the system started from stopped.
  int playCount() const { return playCount_; }
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void forChildren(F&& f);
  void advance(float dt);
  void emitting(float dt);
  void spawn(int count);
  void updateRendererBounds();
  int capacity() const;

  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float delayLeft_ = 0;
  double carry_ = 0;  // fractional particles owed by the emission rate
  int playCount_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace engine
