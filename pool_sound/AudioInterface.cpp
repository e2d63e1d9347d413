/*
 * Plays attached sources through PlaySound2, so the source itself is never moved or started; an
 * expired reference is silently skipped.
 */
#include "pool_sound/AudioInterface.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "pool_sound/SoundManager.h"

void AudioInterface::Play() {
  auto source = audio.lock();
  if (!source) return;
  Orl::SoundManager::Instance()->PlaySound2(source, transform()->position(), 1.0f);
}

void AudiosInterface::Play(int index) {
  // With no entries, last would be -1 and std::clamp would get an invalid range.
  if (audios.empty()) return;
  const int last = static_cast<int>(audios.size()) - 1;
  auto source = audios[static_cast<std::size_t>(std::clamp(index, 0, last))].lock();
  if (!source) return;
  Orl::SoundManager::Instance()->PlaySound2(source, transform()->position(), 1.0f);
}
