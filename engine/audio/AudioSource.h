#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {

class AudioClip;

// Plays a clip. Playback runs on the engine's unscaled frame clock (sound does not slow down
// with the time scale): after each frame's late update every playing source moves on by the
// frame's unscaled time times its pitch, and a source that reaches the end of its clip stops,
// unless it loops.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  float volume() const { return volume_; }
  void setVolume(float v);  // kept in 0..1
  float pitch() const { return pitch_; }
  void setPitch(float p);  // kept in 0..3

  // From the start (or where time was set while stopped).
  void play();
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip; setting it moves the playhead (clamped to the clip).
  float time() const;
  void setTime(float seconds);

  void onEnable() override;
  void onDisable() override;

  // Where the playhead is, in clip frames (the mixer moves it).
  double position() const { return position_; }

 private:
  friend class AudioMixer;
  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  bool startSet_ = false;  // time was set while stopped: play from there
  bool listed_ = false;
  double position_ = 0;
};

}  // namespace engine
