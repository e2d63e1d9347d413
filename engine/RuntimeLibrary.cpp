#include "engine/RuntimeLibrary.h"

namespace engine {

void* RuntimeLibrary::open(const char* soname, std::string* why) {
  void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* reason = dlerror();
    *why = std::string("cannot open ") + soname + ": " + (reason ? reason : "not found");
  }
  return lib;
}

}  // namespace engine
