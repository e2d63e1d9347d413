/*
 * Gives WheelSound a player that loads the named clip at every call and hands it to the sound
 * manager.
 */
#include "ui/SoundManagerWheelSound.h"

#include <string>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "pool_sound/SoundManager.h"
#include "ui/WheelSound.h"

void installSoundManagerWheelSound() {
  WheelSound::setPlayer([](const std::string& clip, const engine::Vector3& position, float pitch) {
    std::string error;
    auto c = engine::AudioClip::loadFromApp(clip, &error);
    // A clip that cannot be loaded is logged and skipped.
    if (!c) {
      engine::Log::warning("SpineWheel: cannot play " + clip + ": " + error);
      return;
    }
    Orl::SoundManager::Instance()->PlayAudio(c, position, pitch);
  });
}
