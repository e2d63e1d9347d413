/*
 * Waits for a condition by running passes with a short sleep between them until a steady-clock
 * deadline. The frame overload turns one engine step into the pass and leaves the waiting to the
 * general one.
 */
#include "tests/support/PumpUntil.h"

#include <thread>

#include "engine/Engine.h"

namespace lhtest {

bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& pass) {
  const auto deadline = std::chrono::steady_clock::now() + kPumpBudget;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pass();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool pumpUntil(const std::function<bool()>& done, double frameSeconds) {
  return pumpUntil(done, [frameSeconds] { engine::Engine::instance().step(frameSeconds); });
}

}  // namespace lhtest
