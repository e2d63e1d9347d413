#include "engine/Animator.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

std::int32_t Animator::stringToHash(std::string_view fullPath) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : fullPath) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

void Animator::awake() {
  if (!hashSet_) {
    currentHash_ = stringToHash(defaultState);
    hashSet_ = true;
  }
}

void Animator::update() {
  if (stateLength > 0) normalizedTime_ += static_cast<float>(Time::deltaTime() / stateLength);
}

std::int32_t Animator::currentStateFullPathHash(int layer) const {
  if (layer != 0) return 0;
  return hashSet_ ? currentHash_ : stringToHash(defaultState);
}

void Animator::play(std::int32_t stateHash, int layer, float normalizedTime) {
  if (layer != 0) return;
  currentHash_ = stateHash;
  hashSet_ = true;
  normalizedTime_ = normalizedTime;
  ++playCount_;
}

void ParticleSystem::awake() {
  if (playOnAwake) play(false);
}

void ParticleSystem::play(bool withChildren) {
  playing_ = true;
  ++playCount_;
  if (!withChildren || !gameObject()) return;
  Transform& t = gameObject()->transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    for (auto& ps : t.getChild(i)->gameObject()->getComponentsInChildren<ParticleSystem>(true))
      ps->play(false);
  }
}

void registerAnimationComponents() {
  ComponentRegistry::instance()
      .add<Animator>()
      .field("defaultState", &Animator::defaultState)
      .field("stateLength", &Animator::stateLength);
  ComponentRegistry::instance().add<ParticleSystem>().field("playOnAwake",
                                                            &ParticleSystem::playOnAwake);
}

}  // namespace engine
