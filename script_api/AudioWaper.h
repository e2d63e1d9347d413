#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class AudioSource;
}

namespace Wraper {

// Plays its audio source itself through the sound manager (which removes the object after
// the clip).
class AudioWaper : public engine::ComponentOf<AudioWaper> {
 public:
  std::weak_ptr<engine::AudioSource> source;
  void Play(const engine::Vector3& position, float picth);
};

// Plays a copy of one of its sources through the sound manager; an index outside the list
// plays the first.
class AudiosWaper : public engine::ComponentOf<AudiosWaper> {
 public:
  std::vector<std::weak_ptr<engine::AudioSource>> source;
  void Play(int index, const engine::Vector3& position, float picth);
};

}  // namespace Wraper
