#include "host/LoadableModule.h"

#include <dlfcn.h>

#include <filesystem>

namespace host {

void* loadModuleEntry(const std::string& file, const char* entry, std::string* error) {
  if (void* linked = dlsym(RTLD_DEFAULT, entry)) return linked;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path path = ec ? std::filesystem::path(file) : exe.parent_path() / file;
  // Opened once and kept: the module's code stays in use until the process ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    if (error) *error = "cannot open the module " + file + ": " + (why ? why : "not found");
    return nullptr;
  }
  void* found = dlsym(handle, entry);
  if (!found) {
    if (error) *error = "the module " + path.string() + " has no " + entry;
    dlclose(handle);
  }
  return found;
}

}  // namespace host
