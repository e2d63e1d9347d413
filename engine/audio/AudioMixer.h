#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// Moves the playing sources on each frame and, while recording, mixes what they play into a
// stereo picture of the run (44100 Hz unless "audio.sampleRate" says otherwise), so that a
// headless run can be listened to afterwards. The recording goes to its file as it is mixed:
// only a buffer of kBufferFrames is held in memory, whatever the length of the run.
class AudioMixer {
 public:
  // A recording longer than this stops growing (a warning says so once).
  static constexpr double kMaxRecordSeconds = 3600;
  // Mixed frames held before they are written.
  static constexpr long long kBufferFrames = 16384;

  // Starts a 16-bit PCM WAV recording at `path` from the next frame on, whether or not any
  // source exists yet. The samples go to a temporary file beside `path`, which takes the name
  // only when finishRecording() succeeds. False with `error` set when the file cannot be made.
  static bool startRecording(const std::string& path, std::string* error);
  // Writes what is buffered, completes the header and gives the file its name. False with
  // `error` set when any write failed; then no file is left under the name.
  static bool finishRecording(std::string* error);
  static bool recording();
  static int sampleRate();
  // Output frames of the recording so far (written or buffered).
  static long long recordedFrames();

  // Moves every playing source on by `seconds` (the frame hook calls this).
  static void advance(double seconds);

  // Frame hook, installed once per engine life (sources and recordings call this).
  static void ensureInstalled();
  static void add(AudioSource& s);
  static void remove(AudioSource& s);
  // Abandons a recording (its temporary file is removed) and forgets the sources' list
  // position.
  static void reset();

 private:
  // Moves `s` on by `frames` output frames, adding what it plays to `mix` when given.
  static void mixSource(AudioSource& s, long long frames, float* mix, int rate);
};

}  // namespace engine
