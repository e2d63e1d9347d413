#pragma once

#include <sndfile.h>

#include <string>

namespace engine {

// libsndfile, with the codec libraries it pulls in (Vorbis, Opus, FLAC, MPEG...), is opened the
// first time a run decodes a sound or records its mix: a run without sound never maps them.
// Every call into it goes through this table. When the library cannot be opened, `failure`
// says why (logged once) and every entry fails: the opens give nullptr, sf_strerror and
// sf_error_number that reason, the rest 0.
struct SndfileLibrary {
  std::string failure;
  SNDFILE* (*open)(const char* path, int mode, SF_INFO* info);
  SNDFILE* (*open_fd)(int fd, int mode, SF_INFO* info, int closeFd);
  SNDFILE* (*open_virtual)(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user);
  sf_count_t (*readf_float)(SNDFILE* file, float* out, sf_count_t frames);
  sf_count_t (*writef_float)(SNDFILE* file, const float* in, sf_count_t frames);
  int (*command)(SNDFILE* file, int command, void* data, int size);
  int (*close)(SNDFILE* file);
  const char* (*strerror)(SNDFILE* file);
  const char* (*error_number)(int number);
};

// The table, the library opened on the first call (thread-safe).
const SndfileLibrary& sndfileApi();

}  // namespace engine
