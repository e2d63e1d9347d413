/*
 * Opens the picture module under a lock and remembers the outcome for the process: once a load has
 * left a failure message, later calls return that message instead of trying again.
 */
#include "snapshot/PictureModule.h"

#include <mutex>

#include "host/LoadableModule.h"

namespace snapshot {

PictureModule* PictureModule::open(std::string* error) {
  static std::mutex mutex;
  static PictureModule* module = nullptr;
  static std::string failure;
  std::lock_guard lock(mutex);
  if (!module && failure.empty()) {
    using Entry = PictureModule* (*)();
    if (void* entry = host::loadModuleEntry(kModuleFile, kEntry, &failure))
      module = reinterpret_cast<Entry>(entry)();
  }
  if (!module && error) *error = failure;
  return module;
}

}  // namespace snapshot
