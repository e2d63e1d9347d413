#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

// Stand-in animator: one layer whose current state is known by its full-path hash, and a
// normalised time that advances while enabled. `defaultState` (full path, e.g.
// "Base Layer.Idle") is the state it is in when it starts.
class Animator : public ComponentOf<Animator> {
 public:
  std::string defaultState = "Base Layer.Idle";
  // Seconds one pass of a state lasts; normalised time grows by deltaTime / stateLength.
  float stateLength = 1.0f;

  // Stable 32-bit hash of a state's full path.
  static std::int32_t stringToHash(std::string_view fullPath);

  void awake() override;
  void update() override;

  // The full-path hash of the current state of `layer` (only layer 0 exists).
  std::int32_t currentStateFullPathHash(int layer = 0) const;
  float normalizedTime() const { return normalizedTime_; }
  // Switches `layer` to the state with that hash at `normalizedTime`.
  void play(std::int32_t stateHash, int layer = 0, float normalizedTime = 0.0f);
  int playCount() const { return playCount_; }

 private:
  std::int32_t currentHash_ = 0;
  bool hashSet_ = false;
  float normalizedTime_ = 0;
  int playCount_ = 0;
};

// Stand-in particle system: playing or stopped; play() with children also plays those on
// child objects.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  bool playOnAwake = false;

  void awake() override;
  void play(bool withChildren = true);
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

// Registers both so scene and template files can name them and set their fields.
void registerAnimationComponents();

}  // namespace engine
