#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"

namespace engine {
class AudioSource;
}

// Lets a UI element or scene object play its own audio source through the sound manager, as a
// temporary copy at the object's place.
class AudioInterface : public engine::ComponentOf<AudioInterface> {
 public:
  std::weak_ptr<engine::AudioSource> audio;

  void Play();
};

// The same over a list: Play(index) clamps the index into the list.
class AudiosInterface : public engine::ComponentOf<AudiosInterface> {
 public:
  std::vector<std::weak_ptr<engine::AudioSource>> audios;

  void Play(int index);
};
