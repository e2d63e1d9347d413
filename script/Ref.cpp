/*
 * Lets host handles drop Lua registry references from any thread: release only queues the number
 * under a mutex, and the runtime takes the queue and unrefs on the main thread.
 */
#include "script/Ref.h"

namespace script::detail {

void RuntimeCore::release(int ref) {
  if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
  std::lock_guard lock(mutex_);
  if (!closed_) pending_.push_back(ref);
}

std::vector<int> RuntimeCore::takePending() {
  std::vector<int> out;
  std::lock_guard lock(mutex_);
  out.swap(pending_);
  return out;
}

std::size_t RuntimeCore::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void RuntimeCore::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  pending_.clear();
}

std::shared_ptr<Ref> Ref::make(lua_State* L, int idx) {
  // luaL_ref pops what it stores, so a copy is pushed and the caller's value stays put.
  lua_pushvalue(L, idx);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  return std::make_shared<Ref>(RuntimeCore::from(L)->shared_from_this(), ref);
}

}  // namespace script::detail
