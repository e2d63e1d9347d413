/*
 * Binds AudioSource's clip, volume, pitch and flags to scene field names in the component
 * registry.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void registerAudioComponents() {
  // Volume and pitch go through their setters, which keep them in 0..1 and 0..3; the three flags
  // are plain members and are written directly.
  ComponentRegistry::instance()
      .add<AudioSource>()
      .custom(
          "clip",
          [](Component& c, const nlohmann::json& j, const ReferenceResolver& r) {
            return AudioClip::fromField(j, r, static_cast<AudioSource&>(c).clip);
          },
          "{\"$asset\": NAME} | \"path/in/app.wav\" | null")
      .setter<float>("volume", [](AudioSource& s, float v) { s.setVolume(v); })
      .setter<float>("pitch", [](AudioSource& s, float v) { s.setPitch(v); })
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
