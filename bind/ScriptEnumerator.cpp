/*
 * Steps a Lua function as a coroutine and drives it from the host's frame loop. MoveNext resumes
 * the coroutine up to its next yield and leaves the yielded value in current_ and a timed wait, if
 * it is one, in wait_. After each step run reads that wait to choose how long to suspend.
 */
#include "bind/ScriptEnumerator.h"

#include <lua.hpp>
#include <string>

#include "engine/Log.h"
#include "script/ScriptErrors.h"
#include "script/Stack.h"

namespace bind {

ScriptEnumerator::ScriptEnumerator(script::FunctionRef fn) : fn_(std::move(fn)) {}

bool ScriptEnumerator::MoveNext() {
  current_ = script::Value();
  wait_.reset();
  if (finished_ || !fn_) {
    finished_ = true;
    return false;
  }
  lua_State* L = fn_.ref()->state();
  const int top = lua_gettop(L);
  if (!thread_) {
    lua_newthread(L);
    thread_ = script::detail::Ref::make(L, -1);
    lua_pop(L, 1);
  }
  thread_->push(L);
  lua_State* co = lua_tothread(L, -1);
  // Only the first resume needs the function on the coroutine's stack; later ones continue from
  // the yield.
  if (!started_) {
    started_ = true;
    fn_.push(co);
  }
  int results = 0;
  const int status = lua_resume(co, L, 0, &results);
  if (status == LUA_YIELD) {
    // Only the first yielded value counts: after yield(a, b), results is 2 and index -2 is a.
    if (results > 0) {
      // The value moves to the main state, so handles made from it stay valid there.
      lua_pushvalue(co, -results);
      lua_xmove(co, L, 1);
      if (script::Stack<WaitForSeconds>::is(L, -1))
        wait_ = script::Stack<WaitForSeconds>::get(L, -1).seconds;
      current_ = script::Value::fromStack(L, -1);
    }
    lua_pop(co, results);
    lua_settop(L, top);
    return true;
  }
  finished_ = true;
  if (status != LUA_OK) {
    const char* msg = lua_tostring(co, -1);
    luaL_traceback(L, co, msg ? msg : "(error object is not a string)", 0);
    script::ScriptErrors::report(lua_tostring(L, -1));
  }
  lua_settop(L, top);
  thread_.reset();
  return false;
}

engine::Routine ScriptEnumerator::run(std::shared_ptr<ScriptEnumerator> e) {
  while (e->MoveNext()) {
    if (auto s = e->waitSeconds())
      co_await engine::waitForSeconds(*s);
    else
      co_await engine::nextFrame();
  }
}

}  // namespace bind
