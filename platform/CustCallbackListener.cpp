#include "platform/CustCallbackListener.h"

#include <exception>
#include <string_view>
#include <utility>

#include "engine/Log.h"

namespace platform {

namespace {

// Runs `action` if set; the native caller must never see a failure of ours.
template <typename F, typename... Args>
void runSlot(std::string_view method, const F& action, const Args&... args) {
  if (!action) {
    engine::Log::error(std::string("CustCallbackListener.") + std::string(method) +
                       ": no action set, result dropped");
    return;
  }
  try {
    action(args...);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("CustCallbackListener.") + std::string(method) +
                       ": action failed: " + e.what());
  } catch (...) {
    engine::Log::error(std::string("CustCallbackListener.") + std::string(method) +
                       ": action failed");
  }
}

}  // namespace

void CustCallbackListener::setAction(Action action) {
  std::lock_guard lock(mutex_);
  callback_ = std::move(action);
}

void CustCallbackListener::setAction(Action1 action) {
  std::lock_guard lock(mutex_);
  callback_1_ = std::move(action);
}

void CustCallbackListener::setAction(Action2 action) {
  std::lock_guard lock(mutex_);
  callback_2_ = std::move(action);
}

// Each slot is copied out under the lock and run outside it, so an action may set
// another action on the same listener.
void CustCallbackListener::miCallback() {
  engine::Log::info("MiSDKDemo, 小米 ，java回掉C# 0:");
  Action action;
  {
    std::lock_guard lock(mutex_);
    action = callback_;
  }
  runSlot("miCallback", action);
}

void CustCallbackListener::miCallback_1(const std::string& s) {
  engine::Log::info("MiSDKDemo, 小米 ，java回掉C# 1:");
  Action1 action;
  {
    std::lock_guard lock(mutex_);
    action = callback_1_;
  }
  runSlot("miCallback_1", action, s);
}

void CustCallbackListener::miCallback_2(const std::string& a, const std::string& b) {
  engine::Log::info("MiSDKDemo, 小米 ，，java回掉C# 2:" + a + b);
  Action2 action;
  {
    std::lock_guard lock(mutex_);
    action = callback_2_;
  }
  runSlot("miCallback_2", action, a, b);
}

}  // namespace platform
