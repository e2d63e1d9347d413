/*
 * Both components lock a weak audio source and hand it to the shared sound manager; an expired
 * source plays nothing.
 */
#include "script_api/AudioWaper.h"

#include "engine/audio/AudioSource.h"
#include "pool_sound/SoundManager.h"

namespace Wraper {

void AudioWaper::Play(const engine::Vector3& position, float picth) {
  if (auto s = source.lock()) Orl::SoundManager::Instance()->PlaySound(s, position, picth);
}

void AudiosWaper::Play(int index, const engine::Vector3& position, float picth) {
  // With three sources, -1 and 7 both become 0; an empty list also gives 0, which the next check
  // rejects.
  const std::size_t i = index >= 0 && static_cast<std::size_t>(index) < source.size()
                            ? static_cast<std::size_t>(index)
                            : 0;
  if (i >= source.size()) return;
  if (auto s = source[i].lock()) Orl::SoundManager::Instance()->PlaySound2(s, position, picth);
}

}  // namespace Wraper
