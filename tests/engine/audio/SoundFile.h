#pragma once

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace audiotest {

// Writes `seconds` of a sound to `path`: a sine at `hz`, or a constant `level` when hz is 0.
// `format` is a libsndfile major format with its encoding (WAV PCM 16 by default).
inline bool writeSound(const std::string& path, double seconds, int rate, int channels,
                       double hz = 440, float level = 0.5f,
                       int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
  std::vector<float> data(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          hz > 0
              ? level * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate))
              : level;
  const sf_count_t wrote = sf_writef_float(f, data.data(), static_cast<sf_count_t>(frames));
  return sf_close(f) == 0 && wrote == static_cast<sf_count_t>(frames);
}

struct Recording {
  int rate = 0, channels = 0;
  std::vector<float> samples;  // interleaved
};

inline bool readSound(const std::string& path, Recording& out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  out.rate = info.samplerate;
  out.channels = info.channels;
  out.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(f, out.samples.data(), info.frames);
  return sf_close(f) == 0;
}

// Frames of a stereo recording whose left channel is louder than `threshold`, first to last.
inline std::pair<long, long> audibleSpan(const std::vector<float>& stereo, float threshold) {
  long first = -1, last = -1;
  for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
    if (std::fabs(stereo[2 * i]) > threshold) {
      if (first < 0) first = static_cast<long>(i);
      last = static_cast<long>(i);
    }
  }
  return {first, last};
}

}  // namespace audiotest
