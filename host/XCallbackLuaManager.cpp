/*
 * Carries callbacks from any thread to the main thread through one queue guarded by a mutex. The
 * addCallbackLua overloads and addAsyncAction pack their arguments into a record whose type tells
 * which callable and how many texts it uses, and enqueue() appends it. updateCallbackLua() takes
 * the oldest record out under the lock and runs it after the lock is released. Script paths stay
 * plain text until then, so producers never touch the script runtime.
 */
#include "host/XCallbackLuaManager.h"

#include <exception>

#include "engine/Log.h"
#include "host/LuaEnvSingleton.h"
#include "host/XDebug.h"

namespace {

// Text fields that the caller does not set keep the record's default "--".
XCommonCallbackLuaObj pathRecord(int type, const std::string& path) {
  XCommonCallbackLuaObj r;
  r.type = type;
  r.callbackStr = path;
  return r;
}

// Runs `fn` and keeps a host exception from reaching the frame loop.
template <class Fn>
void guarded(const XCommonCallbackLuaObj& r, Fn&& fn) {
  // The record serves only to name its type in the error message; the failed callback is not tried
  // again.
  try {
    fn();
  } catch (const std::exception& e) {
    XDebug::LogError("XCallbackLuaManager: callback of type " + std::to_string(r.type) +
                     " failed: " + e.what());
  }
}

}  // namespace

// The record is taken by value and moved in, so the queue owns its texts and callables and the
// producer need not keep anything alive, apart from what a callable captures by reference. A
// failure to append is logged and not passed on to the producer.
void XCallbackLuaManager::enqueue(XCommonCallbackLuaObj record, const char* errorPrefix) {
  try {
    std::lock_guard lock(mutex_);
    callback_queue.push_back(std::move(record));
  } catch (const std::exception& e) {
    XDebug::LogError(std::string(errorPrefix) + e.what());
  }
}

void XCallbackLuaManager::addCallbackLua(const std::string& callbackStr) {
  enqueue(pathRecord(0, callbackStr), " Callback 0回调队列：");
}

void XCallbackLuaManager::addCallbackLua(const std::string& callbackStr, const std::string& arg1) {
  // The type equals the number of texts: 1 here, up to 3 below. updateCallbackLua() relies on it
  // to choose the signature for the lookup.
  auto r = pathRecord(1, callbackStr);
  r.arg1 = arg1;
  enqueue(std::move(r), " Callback_1回调队列：");
}

void XCallbackLuaManager::addCallbackLua(const std::string& callbackStr, const std::string& arg1,
                                         const std::string& arg2) {
  auto r = pathRecord(2, callbackStr);
  r.arg1 = arg1;
  r.arg2 = arg2;
  enqueue(std::move(r), " Callback_2回调队列：");
}

void XCallbackLuaManager::addCallbackLua(const std::string& callbackStr, const std::string& arg1,
                                         const std::string& arg2, const std::string& arg3) {
  auto r = pathRecord(3, callbackStr);
  r.arg1 = arg1;
  r.arg2 = arg2;
  r.arg3 = arg3;
  enqueue(std::move(r), " Callback_3回调队列：");
}

void XCallbackLuaManager::addCallbackLua(std::function<void()> callback) {
  XCommonCallbackLuaObj r;
  // Host actions use 10 plus the number of texts, so 12 means an action called with arg1 and arg2.
  r.type = 10;
  r.callbackAction = std::move(callback);
  enqueue(std::move(r), " Callback 10回调队列：");
}

void XCallbackLuaManager::addCallbackLua(std::function<void(std::string)> callback,
                                         const std::string& arg1) {
  XCommonCallbackLuaObj r;
  r.type = 11;
  r.arg1 = arg1;
  r.callbackAction_1 = std::move(callback);
  enqueue(std::move(r), " Callback_11回调队列：");
}

void XCallbackLuaManager::addCallbackLua(std::function<void(std::string, std::string)> callback,
                                         const std::string& arg1, const std::string& arg2) {
  XCommonCallbackLuaObj r;
  r.type = 12;
  r.arg1 = arg1;
  r.arg2 = arg2;
  r.callbackAction_2 = std::move(callback);
  enqueue(std::move(r), " Callback_12回调队列：");
}

void XCallbackLuaManager::addCallbackLua(
    std::function<void(std::string, std::string, std::string)> callback, const std::string& arg1,
    const std::string& arg2, const std::string& arg3) {
  XCommonCallbackLuaObj r;
  r.type = 13;
  r.arg1 = arg1;
  r.arg2 = arg2;
  r.arg3 = arg3;
  r.callbackAction_3 = std::move(callback);
  enqueue(std::move(r), " Callback_13回调队列：");
}

void XCallbackLuaManager::addAsyncAction(std::function<void()> call) {
  XCommonCallbackLuaObj r;
  // Handled exactly like the host action without texts; just the log prefix differs.
  r.type = 10;
  r.callbackAction = std::move(call);
  enqueue(std::move(r), " Callback_10回调队列：");
}

// One record per call, so three queued records need three frames. An empty queue returns at once.
void XCallbackLuaManager::updateCallbackLua() {
  XCommonCallbackLuaObj r;
  {
    // The lock covers only the removal. The callback runs without it, because it may queue another
    // record, and locking a std::mutex twice on one thread is not allowed.
    std::lock_guard lock(mutex_);
    if (callback_queue.empty()) return;
    r = std::move(callback_queue.front());
    callback_queue.pop_front();
  }
  if (r.type == 13)
    engine::Log::info(" 真实 回调函数：" + r.arg1 + " - " + r.arg2 + " - " + r.arg3);

  // Paths are resolved here, on the main thread, never on the producer's.
  script::Runtime* rt = (r.type >= 0 && r.type <= 3) ? LuaEnvSingleton::current() : nullptr;
  // The record has already left the queue, so a callback that throws is logged once and the next
  // call goes on with the following record.
  guarded(r, [&] {
    switch (r.type) {
      case 0:
        // With a runtime, the lookup replaces any callable in the record. Without one, a callable
        // that came with the record through enqueue() still runs; if there is none, the record is
        // used up silently.
        if (rt) r.callback = rt->lookupAs<void()>(r.callbackStr);
        if (r.callback) r.callback();
        break;
      case 1:
        if (rt) r.callback_1 = rt->lookupAs<void(std::string)>(r.callbackStr);
        if (r.callback_1) r.callback_1(r.arg1);
        break;
      case 2:
        if (rt) r.callback_2 = rt->lookupAs<void(std::string, std::string)>(r.callbackStr);
        if (r.callback_2) r.callback_2(r.arg1, r.arg2);
        break;
      case 3:
        if (rt)
          r.callback_3 = rt->lookupAs<void(std::string, std::string, std::string)>(r.callbackStr);
        if (r.callback_3) r.callback_3(r.arg1, r.arg2, r.arg3);
        break;
      case 10:
        // Calling an empty std::function would throw std::bad_function_call, so an empty action is
        // skipped.
        if (r.callbackAction) r.callbackAction();
        break;
      case 11:
        if (r.callbackAction_1) r.callbackAction_1(r.arg1);
        break;
      case 12:
        if (r.callbackAction_2) r.callbackAction_2(r.arg1, r.arg2);
        break;
      case 13:
        if (r.callbackAction_3) r.callbackAction_3(r.arg1, r.arg2, r.arg3);
        break;
      default:
        break;  // unknown type: consumed, nothing runs
    }
  });
}

void XCallbackLuaManager::clearInfo() {
  // Declared outside the locked block, so the dropped records are destroyed after the lock is
  // released; a captured object whose destructor queues a callback then cannot deadlock.
  std::deque<XCommonCallbackLuaObj> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(callback_queue);
  }
}

// A snapshot: producers may have added more by the time the caller reads it.
std::size_t XCallbackLuaManager::pending() const {
  std::lock_guard lock(mutex_);
  return callback_queue.size();
}
