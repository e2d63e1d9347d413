#pragma once

#include <dlfcn.h>

#include <string>

namespace engine {

// A system library opened by name when a run first needs it, and kept open for the process:
// a run that never uses it never maps it. The callers keep a table of the entries they use.
class RuntimeLibrary {
 public:
  // The library's handle, or nullptr with `why` ("cannot open libx.so.1: ...") set.
  static void* open(const char* soname, std::string* why);

  // `*out` = the entry `name` of `lib`; the first entry not found is named in `missing`.
  template <typename F>
  static void entry(void* lib, const char* name, F* out, std::string* missing) {
    *out = reinterpret_cast<F>(dlsym(lib, name));
    if (!*out && missing->empty()) *missing = name;
  }
};

}  // namespace engine
