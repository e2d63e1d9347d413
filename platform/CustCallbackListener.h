#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace platform {

// The host's side of the native listener interface: the native side reports a result by
// calling one of the three miCallback methods, on a thread of its own. Each method writes
// its engine-log line and then runs the matching action on that same thread.
class CustCallbackListener {
 public:
  using Action = std::function<void()>;
  using Action1 = std::function<void(const std::string&)>;
  using Action2 = std::function<void(const std::string&, const std::string&)>;

  CustCallbackListener() = default;
  CustCallbackListener(const CustCallbackListener&) = delete;
  CustCallbackListener& operator=(const CustCallbackListener&) = delete;

  void setAction(Action action);
  void setAction(Action1 action);
  void setAction(Action2 action);

  // An empty slot or an action that throws is logged as an error; nothing escapes into
  // the native thread that called.
  void miCallback();
  void miCallback_1(const std::string& s);
  void miCallback_2(const std::string& a, const std::string& b);

 private:
  mutable std::mutex mutex_;
  Action callback_;
  Action1 callback_1_;
  Action2 callback_2_;
};

}  // namespace platform
