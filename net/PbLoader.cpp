/*
 * Opens the protobuf module under a lock and keeps its entry point for later calls; a recorded
 * failure is raised again without another attempt.
 */
#include "net/PbLoader.h"

#include <lua.hpp>
#include <mutex>
#include <string>

#include "host/LoadableModule.h"

int luaopen_pb_on_demand(lua_State* L) {
  static std::mutex mutex;
  static lua_CFunction open = nullptr;
  static std::string failure;
  {
    std::lock_guard lock(mutex);
    if (!open && failure.empty()) {
      if (void* entry = host::loadModuleEntry(kPbModuleFile, "lh_luaopen_pb", &failure))
        open = reinterpret_cast<lua_CFunction>(entry);
    }
  }
  // Raised outside the lock's scope, since luaL_error does not return.
  if (!open) return luaL_error(L, "pb: %s", failure.c_str());
  return open(L);
}
