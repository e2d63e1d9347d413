#pragma once

#include <chrono>
#include <functional>

namespace lhtest {

// How long a test waits for work of other threads (workers, sockets, peer processes) before it
// gives up. It only turns a hang into a failure, so it is generous enough for sanitizer builds
// on a loaded machine; nothing is measured with it.
inline constexpr std::chrono::seconds kPumpBudget{60};

// Runs `pass` (one frame, one delivery, ...) until `done` holds, pausing a millisecond between
// passes so that other threads get to run. `done` is asked first, so a wait that is over
// already runs no pass. False when the budget ran out first.
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& pass);

// The same with one engine frame of `frameSeconds` as the pass.
bool pumpUntil(const std::function<bool()>& done, double frameSeconds = 1.0 / 30);

}  // namespace lhtest
