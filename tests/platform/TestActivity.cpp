/*
 * Plays the game's activity for tests through a table of handlers that starts with a default
 * answer for each contract method. A call is recorded and its handler picked under one mutex, then
 * run outside it; scripting an answer replaces the handler in that same table. The recorded
 * arguments are also where a test gets the listeners the game passed in. Firing one posts work to
 * the activity's own thread, so a test drains before it looks at the results.
 */
#include "tests/platform/TestActivity.h"

#include <stdexcept>
#include <utility>

#include "platform/NativeContract.h"

namespace platform {

namespace {

// None and Listener share the default-constructed value, as neither has a result of its own to
// fake.
ActivityValue defaultAnswer(ActivityType type) {
  switch (type) {
    case ActivityType::Bool:
      return false;
    case ActivityType::Int:
      return std::int32_t{0};
    case ActivityType::String:
      return std::string();
    case ActivityType::None:
    case ActivityType::Listener:
      break;
  }
  return {};
}

// Throws for a name outside the contract, so a misspelt method in a test fails at once instead of
// scripting something that is never called.
const NativeContract::Method& contractMethod(std::string_view method) {
  const NativeContract::Method* m = NativeContract::find(method);
  if (m == nullptr)
    throw std::invalid_argument("the activity has no method " + std::string(method));
  return *m;
}

}  // namespace

TestActivity::TestActivity() {
  for (const auto& m : NativeContract::methods())
    methods_.define(m.name, m.params,
                    [v = defaultAnswer(m.result)](std::vector<ActivityValue>&) { return v; });
}

ActivityValue TestActivity::call(std::string_view method, std::vector<ActivityValue> args) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so a call whose lookup throws still shows in calls(). The
    // arguments are copied because the handler gets the originals by reference and may change
    // them.
    calls_.push_back({std::string(method), args});
    handler = methods_.resolve(method, args);
  }
  // Unlocked, so a handler may call back into the activity.
  return handler(args);
}

void TestActivity::answer(std::string_view method, ActivityValue result) {
  answerWith(method, [v = std::move(result)](std::vector<ActivityValue>&) { return v; });
}

void TestActivity::answerWith(std::string_view method, Handler handler) {
  // Looked up first, so an unknown name throws before the table is touched; the parameter kinds
  // come from the contract, whatever the handler does.
  const auto& m = contractMethod(method);
  std::lock_guard lock(mutex_);
  methods_.define(m.name, m.params, std::move(handler));
}

void TestActivity::remove(std::string_view method) {
  std::lock_guard lock(mutex_);
  methods_.remove(method);
}

std::vector<ActivityCall> TestActivity::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void TestActivity::clearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

std::shared_ptr<CustCallbackListener> TestActivity::listener(std::string_view method,
                                                             std::size_t argIndex) const {
  std::lock_guard lock(mutex_);
  // Searches from the newest call and stops at the first one of this method. If that call has too
  // few arguments, or another kind at argIndex, the result is null and older calls are not tried.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->method != method) continue;
    if (argIndex >= it->args.size()) return nullptr;
    auto* l = std::get_if<std::shared_ptr<CustCallbackListener>>(&it->args[argIndex]);
    return l != nullptr ? *l : nullptr;
  }
  return nullptr;
}

void TestActivity::fire(std::function<void()> work) { native_.post(std::move(work)); }

namespace {

// Runs on the caller's thread before anything is posted, so the exception reaches the test rather
// than the native thread.
void requireListener(const std::shared_ptr<CustCallbackListener>& l) {
  if (!l) throw std::invalid_argument("no listener to fire");
}

}  // namespace

void TestActivity::fireCallback(std::shared_ptr<CustCallbackListener> l) {
  requireListener(l);
  // The closure owns its reference, which keeps the listener alive until the work runs even if the
  // caller drops its own.
  fire([l = std::move(l)] { l->miCallback(); });
}

void TestActivity::fireCallback_1(std::shared_ptr<CustCallbackListener> l, std::string s) {
  requireListener(l);
  fire([l = std::move(l), s = std::move(s)] { l->miCallback_1(s); });
}

void TestActivity::fireCallback_2(std::shared_ptr<CustCallbackListener> l, std::string a,
                                  std::string b) {
  requireListener(l);
  fire([l = std::move(l), a = std::move(a), b = std::move(b)] { l->miCallback_2(a, b); });
}

void TestActivity::drain() { native_.drain(); }

std::thread::id TestActivity::nativeThreadId() const { return native_.id(); }

}  // namespace platform
