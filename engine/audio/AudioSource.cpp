/*
 * Holds the playback state of one source; the mixer reads it and moves the playhead, and enabling
 * or disabling the component lists or unlists it there. Playing, paused and a start time set
 * beforehand are separate flags that decide where play begins.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

AudioSource::~AudioSource() {
  // The mixer keeps a plain pointer, so a source still listed must leave before its memory goes.
  if (listed_) AudioMixer::remove(*this);
}

void AudioSource::setVolume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
void AudioSource::setPitch(float p) { pitch_ = std::isnan(p) ? 1.0f : std::clamp(p, 0.0f, 3.0f); }

void AudioSource::play() {
  if (!clip || clip->samples() == 0) return;
  // Resumes after a pause and honours a time set beforehand; otherwise it rewinds, even when
  // already playing.
  if (!paused_ && !startSet_) position_ = 0;
  startSet_ = false;
  paused_ = false;
  playing_ = true;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  startSet_ = false;
  position_ = 0;
}

void AudioSource::pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

float AudioSource::time() const {
  return clip ? static_cast<float>(position_ / clip->frequency()) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (!clip || std::isnan(seconds)) return;
  position_ = std::clamp(static_cast<double>(seconds) * clip->frequency(), 0.0,
                         static_cast<double>(std::max(0, clip->samples() - 1)));
  if (!playing_) startSet_ = true;
}

void AudioSource::onEnable() {
  AudioMixer::add(*this);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  stop();
  AudioMixer::remove(*this);
}

}  // namespace engine
