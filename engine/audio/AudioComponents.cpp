/*
 * Makes the audio source loadable from scene data: volume and pitch pass through their setters, so
 * loaded values are limited like any others, while the three flags are written straight to their
 * members. A failed clip load leaves the clip null, and play then does nothing.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void registerAudioComponents() {
  ComponentRegistry::instance()
      .add<AudioSource>()
      .setter<std::string>("clip",
                           [](AudioSource& s, std::string path) {
                             std::string error;
                             s.clip = AudioClip::loadFromApp(path, &error);
                             if (!s.clip) Log::warning("AudioSource clip: " + error);
                           })
      .setter<float>("volume", [](AudioSource& s, float v) { s.setVolume(v); })
      .setter<float>("pitch", [](AudioSource& s, float v) { s.setPitch(v); })
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
