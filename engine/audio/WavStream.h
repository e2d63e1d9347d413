#pragma once

#include <optional>
#include <string>

typedef struct sf_private_tag SNDFILE;

namespace engine {

// A 16-bit PCM WAV file written as it grows. It is written under a temporary name beside its
// own and takes that name only when finish() succeeds, so that a run which stops half way (a
// full disk, a failed write) never leaves a truncated file where a whole one is expected.
class WavStream {
 public:
  WavStream() = default;
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;
  ~WavStream();  // abandons an unfinished file

  // False with `error` set when the file cannot be made (no such directory, no right to write,
  // the name of a directory).
  bool open(const std::string& path, int rate, int channels, std::string* error);
  bool isOpen() const { return file_ != nullptr; }
  // Interleaved samples in -1..1 (louder ones are clipped). A failed write abandons the file;
  // failure() then says why and later writes do nothing.
  bool write(const float* samples, long long frames);
  const std::optional<std::string>& failure() const { return failure_; }
  // Completes the header, flushes and renames. False with `error` set (and the temporary file
  // removed) when this or an earlier write failed.
  bool finish(std::string* error);
  // Closes and removes the temporary file.
  void abandon();

 private:
  void fail(const std::string& why);

  SNDFILE* file_ = nullptr;
  int fd_ = -1;
  std::string path_, temp_;
  std::optional<std::string> failure_;
};

}  // namespace engine
