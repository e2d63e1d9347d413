/*
 * Fills a table of libsndfile function pointers at run time. sndfileApi() builds it on the first
 * call through load(), which opens the library and looks up each entry. If the library or an entry
 * is not there, failing() supplies stubs instead, so callers can use every pointer without a null
 * check.
 */
#include "engine/audio/SndfileLibrary.h"

#include "engine/Log.h"
#include "engine/RuntimeLibrary.h"

#ifndef LH_SNDFILE_SONAME
#define LH_SNDFILE_SONAME "libsndfile.so.1"
#endif

namespace engine {
namespace {

// The reason, for sf_strerror and sf_error_number when the library could not be opened.
std::string* reason() {
  // The stubs are captureless lambdas turned into function pointers, so they cannot carry the
  // reason themselves. A static string gives it to them and keeps the c_str() they return valid.
  static std::string text;
  return &text;
}

SndfileLibrary failing(std::string why) {
  // The pointers have no initial value, so a member added to the table needs both a stub here and
  // a lookup in load().
  SndfileLibrary s;
  s.failure = why;
  *reason() = "libsndfile could not be opened (" + why + ")";
  s.open = [](const char*, int, SF_INFO*) -> SNDFILE* { return nullptr; };
  s.open_fd = [](int, int, SF_INFO*, int) -> SNDFILE* { return nullptr; };
  s.open_virtual = [](SF_VIRTUAL_IO*, int, SF_INFO*, void*) -> SNDFILE* { return nullptr; };
  s.readf_float = [](SNDFILE*, float*, sf_count_t) -> sf_count_t { return 0; };
  s.writef_float = [](SNDFILE*, const float*, sf_count_t) -> sf_count_t { return 0; };
  s.command = [](SNDFILE*, int, void*, int) { return 0; };
  s.close = [](SNDFILE*) { return 0; };
  s.strerror = [](SNDFILE*) { return reason()->c_str(); };
  s.error_number = [](int) { return reason()->c_str(); };
  return s;
}

SndfileLibrary load() {
  // Kept open for the process: decoded clips and the recording may be used until it ends.
  std::string why;
  void* lib = RuntimeLibrary::open(LH_SNDFILE_SONAME, &why);
  if (!lib) return failing(why);
  SndfileLibrary s;
  std::string missing;
  RuntimeLibrary::entry(lib, "sf_open", &s.open, &missing);
  RuntimeLibrary::entry(lib, "sf_open_fd", &s.open_fd, &missing);
  RuntimeLibrary::entry(lib, "sf_open_virtual", &s.open_virtual, &missing);
  RuntimeLibrary::entry(lib, "sf_readf_float", &s.readf_float, &missing);
  RuntimeLibrary::entry(lib, "sf_writef_float", &s.writef_float, &missing);
  RuntimeLibrary::entry(lib, "sf_command", &s.command, &missing);
  RuntimeLibrary::entry(lib, "sf_close", &s.close, &missing);
  RuntimeLibrary::entry(lib, "sf_strerror", &s.strerror, &missing);
  RuntimeLibrary::entry(lib, "sf_error_number", &s.error_number, &missing);
  // One absent entry discards the pointers already found, so callers never get a half-filled
  // table.
  if (!missing.empty()) return failing(std::string(LH_SNDFILE_SONAME) + " has no " + missing);
  return s;
}

}  // namespace

const SndfileLibrary& sndfileApi() {
  static const SndfileLibrary api = [] {
    SndfileLibrary s = load();
    if (!s.failure.empty()) Log::error("sound files fail: " + s.failure);
    return s;
  }();
  return api;
}

}  // namespace engine
