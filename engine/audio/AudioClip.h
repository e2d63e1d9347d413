#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

// A decoded sound: interleaved float samples in -1..1 at its own rate. Read from WAV, OGG and
// the other formats libsndfile knows, from a file, from bytes (a bundle's entry), or by a path
// inside the app directory.
class Asset;
class ReferenceResolver;

class AudioClip : public Object {
 public:
  // Longer or bigger sounds are refused rather than held in memory: 2^26 samples is 600 s of
  // 48 kHz stereo, 256 MB of floats.
  static constexpr double kMaxSeconds = 600;
  static constexpr std::size_t kMaxSamples = std::size_t{1} << 26;
  static constexpr int kMaxChannels = 8;
  static constexpr int kMaxFrequency = 384000;

  // Null with `error` set when the file cannot be read or is no sound.
  static std::shared_ptr<AudioClip> loadFile(const std::string& path, std::string* error);
  static std::shared_ptr<AudioClip> loadBytes(std::string_view bytes, std::string name,
                                              std::string* error);
  // A path relative to the app directory (Application::streamingAssetsPath); absolute paths
  // and ".." parts are refused. The same clip for the same path while someone holds it.
  static std::shared_ptr<AudioClip> loadFromApp(const std::string& relativePath,
                                                std::string* error);
  // A clip from a bundle's asset: the sound bytes of a bytes asset, or an audio record naming
  // a sound file of the app directory ({"file": "sounds/hit.wav"}).
  // An audio asset holding a sound entry is decoded from it.
  static std::shared_ptr<AudioClip> fromAsset(const Asset& asset, std::string* error);
  // A scene field's clip: null clears, a text is a path inside the app directory,
  // {"$asset": "sounds/tap"} names an audio (or bytes) asset of the file's bundle. False when
  // the value has none of these forms; throws FieldError when what it names cannot be had.
  static bool fromField(const nlohmann::json& j, const ReferenceResolver& r,
                        std::shared_ptr<AudioClip>& out);
  // A clip of `frames` silent frames (for scripts that make their own sounds).
  static std::shared_ptr<AudioClip> create(std::string name, int frames, int channels,
                                           int frequency);

  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (one sample per channel).
  int samples() const { return frames_; }
  // Seconds at normal pitch.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }
  // Copies samples in from `offsetFrames`; false when they do not fit.
  bool setData(const std::vector<float>& samples, int offsetFrames);

 private:
  std::vector<float> data_;
  int channels_;
  int frequency_;
  int frames_;
};

}  // namespace engine
