#pragma once

#include <lua.hpp>
#include <memory>
#include <mutex>
#include <vector>

namespace script {

class Registry;

namespace detail {

// State shared by a runtime and every handle into it. Handles keep it alive, so a
// handle that outlives its runtime still finds `state == nullptr` instead of freed memory.
class RuntimeCore : public std::enable_shared_from_this<RuntimeCore> {
 public:
  lua_State* state = nullptr;  // the main state; read and written on the main thread only
  Registry* registry = nullptr;

  // Queues a registry reference for release; any thread. A no-op once the runtime is gone.
  void release(int ref);
  // Takes every queued reference (main thread).
  std::vector<int> takePending();
  std::size_t pendingCount() const;
  // Marks the runtime as gone: later releases are dropped.
  void close();

  static RuntimeCore* from(lua_State* L) {
    return *static_cast<RuntimeCore**>(lua_getextraspace(L));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int> pending_;
  bool closed_ = false;
};

// One registry reference, always valid on the main state. Dropping the last owner
// queues the reference; the runtime's maintenance step unrefs it.
class Ref {
 public:
  Ref(std::shared_ptr<RuntimeCore> core, int ref) : core_(std::move(core)), ref_(ref) {}
  ~Ref() { core_->release(ref_); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  lua_State* state() const { return core_->state; }
  int id() const { return ref_; }
  void push(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, ref_); }

  // References the value at `idx` of any thread of the runtime (not popped).
  static std::shared_ptr<Ref> make(lua_State* L, int idx);

 private:
  std::shared_ptr<RuntimeCore> core_;
  int ref_;
};

}  // namespace detail
}  // namespace script
