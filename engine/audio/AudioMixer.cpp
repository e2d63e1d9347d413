#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EngineSettingKeys.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavStream.h"

namespace engine {

namespace {

struct State {
  std::vector<AudioSource*> sources;
  Engine::Handle hook = 0;
  bool recording = false;
  bool capped = false;
  int rate = 44100;
  WavStream wav;
  std::vector<float> buffer;  // interleaved stereo, kBufferFrames of it
  long long buffered = 0;     // frames in `buffer`
  long long recorded = 0;     // frames of the recording, written or buffered
  double seconds = 0;         // of playback time since the mixer began
  long long framesOut = 0;    // output frames those seconds make
};

State& state() {
  static State s;
  return s;
}

// One stereo frame of `clip` at fractional frame `pos` (linear between neighbours).
inline void sampleAt(const AudioClip& clip, double pos, bool loop, float& l, float& r) {
  const int frames = clip.samples(), ch = clip.channels();
  const int i0 = std::clamp(static_cast<int>(pos), 0, frames - 1);
  const float t = static_cast<float>(pos - i0);
  int i1 = i0 + 1;
  if (i1 >= frames) i1 = loop ? 0 : frames - 1;
  const float* d = clip.data().data();
  const float* a = d + static_cast<std::ptrdiff_t>(i0) * ch;
  const float* b = d + static_cast<std::ptrdiff_t>(i1) * ch;
  const float al = a[0], bl = b[0];
  const float ar = ch > 1 ? a[1] : al, br = ch > 1 ? b[1] : bl;
  l = al + (bl - al) * t;
  r = ar + (br - ar) * t;
}

void flush(State& s) {
  if (s.buffered > 0 && !s.wav.write(s.buffer.data(), s.buffered))
    Log::error("audio recording failed: " + s.wav.failure().value_or("a write failed"));
  s.buffered = 0;
}

}  // namespace

void AudioMixer::mixSource(AudioSource& s, long long frames, float* mix, int rate) {
  const AudioClip& clip = *s.clip;
  const double length = clip.samples();
  const double step = static_cast<double>(s.pitch()) * clip.frequency() / rate;
  double pos = s.position_;
  if (!mix || s.mute || s.volume() == 0) {
    pos += step * static_cast<double>(frames);
    if (pos >= length) {
      if (s.loop) {
        pos = std::fmod(pos, length);
      } else {
        s.stop();
        return;
      }
    }
    s.position_ = pos;
    return;
  }
  const float v = s.volume();
  for (long long k = 0; k < frames; ++k) {
    float l, r;
    sampleAt(clip, pos, s.loop, l, r);
    mix[2 * k] += l * v;
    mix[2 * k + 1] += r * v;
    pos += step;
    if (pos >= length) {
      if (!s.loop) {
        s.stop();
        return;
      }
      // A step can be longer than the whole clip (a few frames at a high rate or pitch).
      pos = std::fmod(pos, length);
    }
  }
  s.position_ = pos;
}

void AudioMixer::ensureInstalled() {
  State& s = state();
  Engine& e = Engine::instance();
  // A second live hook would move every source twice per frame, so install only when the engine no
  // longer has ours.
  if (s.hook != 0 && e.hasHook(s.hook)) return;
  s.hook = e.onLateUpdateDone([] { advance(Time::unscaledDeltaTime()); });
}

void AudioMixer::add(AudioSource& src) {
  // The flag keeps a source from being listed twice and so playing at double speed.
  if (src.listed_) return;
  state().sources.push_back(&src);
  src.listed_ = true;
  ensureInstalled();
}

void AudioMixer::remove(AudioSource& src) {
  if (!src.listed_) return;
  std::erase(state().sources, &src);
  src.listed_ = false;
}

bool AudioMixer::startRecording(const std::string& path, std::string* error) {
  State& s = state();
  s.rate = static_cast<int>(Application::settings().whole(keys::kAudioSampleRate));
  s.recording = false;
  if (!s.wav.open(path, s.rate, 2, error)) return false;
  s.buffer.assign(static_cast<std::size_t>(kBufferFrames) * 2, 0.0f);
  s.buffered = 0;
  s.recorded = 0;
  s.capped = false;
  s.recording = true;
  // The recording runs on the frame clock from the next frame, sources or not, so that a
  // sound's place in it does not depend on when the first source was made.
  ensureInstalled();
  return true;
}

bool AudioMixer::finishRecording(std::string* error) {
  State& s = state();
  if (s.recording) flush(s);
  s.recording = false;
  s.buffer.clear();
  s.buffer.shrink_to_fit();
  return s.wav.finish(error);
}

bool AudioMixer::recording() { return state().recording; }
int AudioMixer::sampleRate() { return state().rate; }
long long AudioMixer::recordedFrames() { return state().recorded; }

void AudioMixer::advance(double seconds) {
  State& s = state();
  if (!(seconds > 0)) return;
  s.seconds += seconds;
  const auto target = static_cast<long long>(std::llround(s.seconds * s.rate));
  long long left = target - s.framesOut;
  s.framesOut = target;
  const auto maxFrames = static_cast<long long>(kMaxRecordSeconds * s.rate);
  // In pieces of at most the buffer's size: a long frame does not make the buffer grow.
  while (left > 0) {
    long long n = left;
    float* mix = nullptr;
    if (s.recording && s.wav.isOpen() && !s.capped) {
      if (s.recorded >= maxFrames) {
        Log::warning("audio recording stopped at its length limit");
        s.capped = true;
      } else {
        n = std::min({n, maxFrames - s.recorded, kBufferFrames - s.buffered});
        mix = s.buffer.data() + 2 * s.buffered;
        std::fill(mix, mix + 2 * n, 0.0f);
      }
    }
    const std::vector<AudioSource*> sources = s.sources;  // stopping does not change the list
    for (AudioSource* src : sources)
      if (src->isPlaying() && src->clip && src->clip->samples() > 0)
        mixSource(*src, n, mix, s.rate);
    if (mix) {
      s.buffered += n;
      s.recorded += n;
      if (s.buffered == kBufferFrames) flush(s);
    }
    left -= n;
  }
}

void AudioMixer::reset() {
  State& s = state();
  for (AudioSource* src : s.sources) src->listed_ = false;
  s.sources.clear();
  s.wav.abandon();
  s.buffer.clear();
  s.buffered = 0;
  s.recorded = 0;
  s.recording = false;
  s.capped = false;
  s.seconds = 0;
  s.framesOut = 0;
}

}  // namespace engine
