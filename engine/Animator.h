#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {

// A call an animation clip makes at a time of its own (seconds from the clip's start).
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  // Filled in when fired: the state that fired it.
  std::int32_t stateFullPathHash = 0;
};

// A component on an animator's object that hears the animator's events and IK pass.
class AnimatorListener {
 public:
  virtual ~AnimatorListener() = default;
  virtual void onAnimationEvent(const AnimationEvent& /*event*/) {}
  // Once per frame after the animator moved on, when the animator's ikPass is set.
  virtual void onAnimatorIK(int /*layerIndex*/) {}
};

// One state of the animator's single layer: its full path ("Base Layer.Attack"), the length
// of its clip at speed 1, whether it loops, and the clip's events.
struct AnimatorState {
  std::string fullPath;
  float length = 1;
  bool loop = true;
  std::vector<AnimationEvent> events;
};

struct AnimatorStateInfo {
  std::int32_t fullPathHash = 0;
  std::int32_t shortNameHash = 0;
  float normalizedTime = 0;
  float length = 0;
  bool loop = true;
};

// Stand-in animator: one layer whose current state is known by its full-path hash, and a
// normalised time that advances while enabled (by game time × speed ÷ the state's length).
// `defaultState` (full path, e.g. "Base Layer.Idle") is the state it is in when it starts.
// Events of the current state's clip fire when the playhead passes their time, each loop
// again for looping states; a state not in `states` has length `stateLength` and no events.
class Animator : public ComponentOf<Animator> {
 public:
  std::string defaultState = "Base Layer.Idle";
  // Seconds one pass of a state lasts; normalised time grows by deltaTime / stateLength.
  float stateLength = 1.0f;
  float speed = 1.0f;
  std::vector<AnimatorState> states;
  // Calls onAnimatorIK of the listeners each frame.
  bool ikPass = false;

  // Stable 32-bit hash of a state's full path.
  static std::int32_t stringToHash(std::string_view fullPath);

  void awake() override;
  void update() override;

  // The full-path hash of the current state of `layer` (only layer 0 exists).
  std::int32_t currentStateFullPathHash(int layer = 0) const;
  AnimatorStateInfo currentStateInfo(int layer = 0) const;
  float normalizedTime() const { return normalizedTime_; }
  // Switches `layer` to the state with that hash (of its full path or its short name) at
  // `normalizedTime`.
  void play(std::int32_t stateHash, int layer = 0, float normalizedTime = 0.0f);
  // By name: a full path, or a state's short name ("Attack").
  void play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  int playCount() const { return playCount_; }
  bool hasState(int layer, std::int32_t stateHash) const;

  // What the IK pass asked for, kept for the listeners and for tests.
  void setLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1,
                       float eyesWeight = 0, float clampWeight = 0.5f);
  void setLookAtPosition(const Vector3& p) { lookAtPosition_ = p; }
  const Vector3& lookAtPosition() const { return lookAtPosition_; }
  // weight, body, head, eyes, clamp.
  const std::vector<float>& lookAtWeights() const { return lookAtWeights_; }

 private:
  const AnimatorState* find(std::int32_t hash) const;
  void fireEvents(const AnimatorState& state, float from, float to);

  std::int32_t currentHash_ = 0;
  bool hashSet_ = false;
  float normalizedTime_ = 0;
  int playCount_ = 0;
  Vector3 lookAtPosition_{0, 0, 0};
  std::vector<float> lookAtWeights_{0, 0, 1, 0, 0.5f};
};

// Registers the animator (and the particle system) so scene and template files can name them and
// set their fields. Animator "states" are [{"name": "Base Layer.Attack", "length": 0.8, "loop":
// false, "events":
// [{"time": 0.4, "functionName": "Hit", "stringParameter": "", "floatParameter": 0,
// "intParameter": 0}]}].
void registerAnimationComponents();

}  // namespace engine
