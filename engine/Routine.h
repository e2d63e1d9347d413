#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// What a suspended routine waits for. Every wait lasts at least until the next frame.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, Until };
  Kind kind = Kind::NextFrame;
  double until = 0;             // Seconds: scaled Time::time() to reach
  std::function<bool()> ready;  // Until: resume once true
  long long frame = 0;          // frame in which it suspended
};

namespace detail {

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> h);
  void await_resume() const noexcept {}
};

template <class T>
concept AsyncOperation = requires(const T& op) {
  { op.isDone() } -> std::convertible_to<bool>;
};

}  // namespace detail

// Waits one frame.
detail::WaitAwaiter nextFrame();
// Waits `seconds` of scaled time (Time::time()).
detail::WaitAwaiter waitForSeconds(double seconds);
// Waits until `predicate` returns true; checked once a frame after update.
detail::WaitAwaiter waitUntil(std::function<bool()> predicate);

// A routine: a C++20 coroutine owned by a component.
//   engine::Routine blink() { while (true) { co_await engine::waitForSeconds(0.5); ... } }
//   component.startRoutine(blink());
// Besides the waits above, a routine can co_await any asynchronous operation with isDone()
// (by reference, pointer or shared_ptr; it must outlive the wait when given by reference).
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    detail::WaitAwaiter await_transform(detail::WaitAwaiter w) { return w; }
    template <detail::AsyncOperation Op>
    detail::WaitAwaiter await_transform(Op& op) {
      return until([p = &op] { return p->isDone(); });
    }
    template <detail::AsyncOperation Op>
    detail::WaitAwaiter await_transform(Op* op) {
      return until([op] { return op == nullptr || op->isDone(); });
    }
    template <detail::AsyncOperation Op>
    detail::WaitAwaiter await_transform(std::shared_ptr<Op> op) {
      return until([op = std::move(op)] { return op == nullptr || op->isDone(); });
    }

   private:
    static detail::WaitAwaiter until(std::function<bool()> f);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept
      : handle_(std::exchange(other.handle_, {})), cancelled_(other.cancelled_) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  // Stopped: never resumed again; its frame is freed by the owner when it is not running.
  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }
  // Finished (or empty).
  bool isDone() const { return !handle_ || handle_.done(); }
  // True when its wait is over and it should run now.
  bool ready() const;
  // Runs it up to the next wait (or the end).
  void resume();

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
  bool cancelled_ = false;
};

namespace detail {

long long currentFrame();

template <class Promise>
void WaitAwaiter::await_suspend(std::coroutine_handle<Promise> h) {
  wait.frame = currentFrame();
  h.promise().wait = std::move(wait);
}

}  // namespace detail

}  // namespace engine
