/*
 * Drives coroutines by polling. A wait function describes the wait, await_suspend stamps it with
 * the frame and stores it in the promise, and the owner calls resume() once ready() says so.
 * Routine is the sole owner of the coroutine handle, so it must not be destroyed or assigned over
 * while its coroutine is running.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace detail {

long long currentFrame() { return Time::frameCount(); }

}  // namespace detail

detail::WaitAwaiter nextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}, 0}}; }

detail::WaitAwaiter waitForSeconds(double seconds) {
  // The deadline is fixed when the wait is made: 0.5 seconds asked at time 2.0 is due at 2.5.
  return {RoutineWait{RoutineWait::Kind::Seconds, Time::time() + seconds, {}, 0}};
}

detail::WaitAwaiter waitUntil(std::function<bool()> predicate) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, std::move(predicate), 0}};
}

detail::WaitAwaiter Routine::promise_type::until(std::function<bool()> f) {
  return waitUntil(std::move(f));
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrown to learn its type. The exception ends here, and the coroutine goes on to its final
    // suspend, where isDone() is true.
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::error("routine failed: unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
    cancelled_ = other.cancelled_;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::ready() const {
  if (isDone() || cancelled_) return false;
  const RoutineWait& w = handle_.promise().wait;
  // Holds every wait to the next frame: one begun in frame 7 is not ready before frame 8, even for
  // zero seconds or a predicate that is already true.
  if (Time::frameCount() <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      return Time::time() >= w.until;
    case RoutineWait::Kind::Until:
      try {
        return !w.ready || w.ready();
      } catch (const std::exception& e) {
        Log::error(std::string("routine wait failed: ") + e.what());
        // A throwing predicate ends the wait, so the routine runs on instead of logging the same
        // failure each frame.
        return true;
      }
  }
  return true;
}

void Routine::resume() {
  if (!isDone() && !cancelled_) handle_.resume();
}

}  // namespace engine
