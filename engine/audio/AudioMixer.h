#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// Moves the playing sources on each frame and, while recording, mixes what they play into a
// stereo picture of the run (44100 Hz unless "audio.sampleRate" says otherwise), so that a
// headless run can be listened to afterwards.
class AudioMixer {
 public:
  // A recording longer than this stops growing (a warning says so once).
  static constexpr double kMaxRecordSeconds = 3600;

  static void startRecording();
  static void stopRecording();
  static bool recording();
  // Interleaved stereo samples mixed so far.
  static const std::vector<float>& recorded();
  static int sampleRate();
  // Writes the recording as 16-bit PCM WAV; false with `error` set when it cannot.
  static bool writeWav(const std::string& path, std::string* error);

  // Moves every playing source on by `seconds` (the frame hook calls this).
  static void advance(double seconds);

  // Frame hook, installed once per engine life (sources call this when enabled).
  static void ensureInstalled();
  static void add(AudioSource& s);
  static void remove(AudioSource& s);
  // Drops the recording and forgets the sources' list position.
  static void reset();

 private:
  // Moves `s` on by `frames` output frames, adding what it plays to `mix` when given.
  static void mixSource(AudioSource& s, long long frames, float* mix, int rate);
};

}  // namespace engine
