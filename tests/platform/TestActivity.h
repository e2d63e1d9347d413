#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Activity.h"
#include "platform/ActivityCall.h"
#include "platform/ActivityMethodTable.h"
#include "platform/CallbackThread.h"
#include "platform/CustCallbackListener.h"

namespace platform {

// An activity for tests. It serves every method of the game's activity with the parameter
// kinds the native side declares, answering "" / false / nothing until a test scripts
// another answer; it records every call, and fires listener callbacks on demand from a
// thread of its own, as the native side would.
class TestActivity : public Activity {
 public:
  using Handler = ActivityMethodTable::Handler;

  TestActivity();

  ActivityValue call(std::string_view method, std::vector<ActivityValue> args) override;

  // Scripts the answer of `method` (any kind, so a test can also feed a wrong one).
  void answer(std::string_view method, ActivityValue result);
  // Scripts `method` with a handler that sees the arguments; it may throw.
  void answerWith(std::string_view method, Handler handler);
  // Takes `method` away: calling it then throws as a missing method does.
  void remove(std::string_view method);

  std::vector<ActivityCall> calls() const;
  void clearCalls();
  // The listener passed as argument `argIndex` of the latest call of `method`; null if none.
  std::shared_ptr<CustCallbackListener> listener(std::string_view method,
                                                 std::size_t argIndex) const;

  // Runs `work` on the activity's own thread, after everything fired before it.
  void fire(std::function<void()> work);
  void fireCallback(std::shared_ptr<CustCallbackListener> l);
  void fireCallback_1(std::shared_ptr<CustCallbackListener> l, std::string s);
  void fireCallback_2(std::shared_ptr<CustCallbackListener> l, std::string a, std::string b);
  // Waits until everything fired so far has run.
  void drain();
  std::thread::id nativeThreadId() const;

 private:
  mutable std::mutex mutex_;
  ActivityMethodTable methods_;
  std::vector<ActivityCall> calls_;

  CallbackThread native_;
};

}  // namespace platform
