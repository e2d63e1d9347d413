/*
 * Drives playback from a late-update hook: elapsed seconds become a whole number of output frames,
 * and each listed source that is playing moves its playhead on by that many, scaled by pitch.
 * While recording, the same pass adds the samples to a growing stereo buffer, which can then be
 * written as WAV. All of it shares one static State without a lock, so calls must not overlap
 * across threads. Sources are held as plain pointers and must be removed before they die.
 */
#include "engine/audio/AudioMixer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

struct State {
  std::vector<AudioSource*> sources;
  Engine::Handle hook = 0;
  bool recording = false;
  bool capped = false;
  int rate = 44100;
  std::vector<float> out;   // interleaved stereo
  double seconds = 0;       // of playback time since the recording began
  long long framesOut = 0;  // output frames those seconds make
};

State& state() {
  static State s;
  return s;
}

// One stereo frame of `clip` at fractional frame `pos` (linear between neighbours).
inline void sampleAt(const AudioClip& clip, double pos, bool loop, float& l, float& r) {
  const int frames = clip.samples(), ch = clip.channels();
  const auto i0 = static_cast<int>(pos);
  const float t = static_cast<float>(pos - i0);
  int i1 = i0 + 1;
  // The last frame has no right neighbour: a loop blends into frame 0, a single play holds the
  // last value.
  if (i1 >= frames) i1 = loop ? 0 : frames - 1;
  const float* d = clip.data().data();
  const float* a = d + static_cast<std::ptrdiff_t>(i0) * ch;
  const float* b = d + static_cast<std::ptrdiff_t>(i1) * ch;
  const float al = a[0], bl = b[0];
  // Mono feeds both sides; beyond two channels only the first two are heard.
  const float ar = ch > 1 ? a[1] : al, br = ch > 1 ? b[1] : bl;
  l = al + (bl - al) * t;
  r = ar + (br - ar) * t;
}

}  // namespace

void AudioMixer::mixSource(AudioSource& s, long long frames, float* mix, int rate) {
  const AudioClip& clip = *s.clip;
  const double length = clip.samples();
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz steps by 0.5, so each
  // clip frame spans two output frames.
  const double step = static_cast<double>(s.pitch()) * clip.frequency() / rate;
  double pos = s.position_;
  // Nothing to add to the mix, but the playhead still moves, so unmuting later lands at the right
  // place in the sound.
  if (!mix || s.mute || s.volume() == 0) {
    pos += step * static_cast<double>(frames);
    if (pos >= length) {
      if (s.loop) {
        // One call can span several loops: length 100 and pos 340 give 40.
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
        // Return without storing pos, which would overwrite the 0 that stop has just set.
        return;
      }
      pos -= length;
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

void AudioMixer::startRecording() {
  State& s = state();
  s.rate = static_cast<int>(std::clamp<long long>(
      Application::settings().getInt("audio.sampleRate", 44100), 8000, 192000));
  s.out.clear();
  s.seconds = 0;
  s.framesOut = 0;
  s.capped = false;
  s.recording = true;
}

void AudioMixer::stopRecording() { state().recording = false; }
bool AudioMixer::recording() { return state().recording; }
const std::vector<float>& AudioMixer::recorded() { return state().out; }
int AudioMixer::sampleRate() { return state().rate; }

void AudioMixer::advance(double seconds) {
  State& s = state();
  if (!(seconds > 0)) return;
  s.seconds += seconds;
  // Rounding the running total, not each step, keeps the error from building up: at 44100 Hz,
  // steps of 0.016 s (705.6 frames) give 706, 705, 706.
  const auto target = static_cast<long long>(std::llround(s.seconds * s.rate));
  const long long frames = target - s.framesOut;
  s.framesOut = target;
  if (frames <= 0) return;
  float* mix = nullptr;
  if (s.recording) {
    if (static_cast<double>(target) > kMaxRecordSeconds * s.rate) {
      if (!s.capped) Log::warning("audio recording stopped at its length limit");
      s.capped = true;
    } else {
      const std::size_t at = s.out.size();
      s.out.resize(at + static_cast<std::size_t>(frames) * 2, 0.0f);
      // Taken after the resize, which may move the buffer. The new part is zeroed, since sources
      // add to it and gaps must be silent.
      mix = s.out.data() + at;
    }
  }
  const std::vector<AudioSource*> sources = s.sources;  // stopping does not change the list
  for (AudioSource* src : sources)
    if (src->isPlaying() && src->clip && src->clip->samples() > 0)
      mixSource(*src, frames, mix, s.rate);
}

bool AudioMixer::writeWav(const std::string& path, std::string* error) {
  State& s = state();
  SF_INFO info{};
  info.samplerate = s.rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    if (error) *error = path + ": " + sf_strerror(nullptr);
    return false;
  }
  // Loud mixes are clipped rather than wrapped around.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const auto frames = static_cast<sf_count_t>(s.out.size() / 2);
  const sf_count_t wrote = frames ? sf_writef_float(f, s.out.data(), frames) : 0;
  const int closed = sf_close(f);
  if (wrote != frames || closed != 0) {
    if (error) *error = path + ": could not write every sample";
    return false;
  }
  return true;
}

void AudioMixer::reset() {
  State& s = state();
  // Clear the flags with the list, or a later add would skip these sources.
  for (AudioSource* src : s.sources) src->listed_ = false;
  s.sources.clear();
  s.out.clear();
  s.recording = false;
  s.capped = false;
  s.seconds = 0;
  s.framesOut = 0;
}

}  // namespace engine
