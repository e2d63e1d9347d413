/*
 * Publishes sound clips and the component that plays them. A script assigns an AudioClip to a
 * source's clip field and then calls Play or Stop on the source, while the clip itself offers just
 * its length and channel count.
 */
#include "bind/ComponentClasses.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "script/Class.h"

namespace bind {

// Clips and the sources that play them.
void publishAudio(script::Runtime& rt) {
  using engine::AudioClip;
  // No constructor or factory is registered here, so this table gives scripts no way to build a
  // clip themselves.
  script::Class<AudioClip>(rt, "Engine.AudioClip", "Sound read from a file.")
      .property(
          "length", [](AudioClip& c) { return c.length(); }, "Seconds at pitch 1.")
      .property(
          "channels", [](AudioClip& c) { return c.channels(); }, "Channels of the sound.");

  using engine::AudioSource;
  // Volume and pitch go through their setters, whereas clip, loop and mute are bound straight to
  // the members.
  ComponentClasses::publish<AudioSource>(rt, "Engine.AudioSource", "Plays a clip.")
      .field("clip", &AudioSource::clip, "The clip played.")
      .field("loop", &AudioSource::loop, "Starts over at the end.")
      .field("mute", &AudioSource::mute, "Silent while true.")
      .property(
          "volume", [](AudioSource& s) { return s.volume(); },
          [](AudioSource& s, float v) { s.setVolume(v); }, "0 to 1.")
      .property(
          "pitch", [](AudioSource& s) { return s.pitch(); },
          [](AudioSource& s, float p) { s.setPitch(p); }, "Playback speed, 0 to 3.")
      .property(
          "isPlaying", [](AudioSource& s) { return s.isPlaying(); }, "Playing now.")
      .method("Play", &AudioSource::play, "Plays from the start.")
      .method("Stop", &AudioSource::stop, "Stops and rewinds.");
}

}  // namespace bind
