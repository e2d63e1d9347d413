/*
 * Runs a watcher thread that waits on a condition variable for either the deadline or the
 * destructor, which sets a flag, wakes the thread and joins it.
 */
#include "app/WallClockLimit.h"

#include <chrono>

#include "engine/Engine.h"

WallClockLimit::WallClockLimit(double seconds, std::function<void()> onStuck) {
  const auto limit = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
  thread_ = std::thread([this, limit, onStuck = std::move(onStuck)] {
    std::unique_lock lock(mutex_);
    if (done_.wait_until(lock, limit, [this] { return over_; })) return;
    expired_.store(true);
    engine::Engine::instance().requestQuit();
    const auto grace = std::chrono::duration<double>(kGraceSeconds);
    if (done_.wait_for(lock, grace, [this] { return over_; })) return;
    if (onStuck) onStuck();
  });
}

WallClockLimit::~WallClockLimit() {
  {
    // Set under the mutex, so the change cannot fall between the watcher's check of over_ and its
    // sleep, which would lose the wake-up.
    std::lock_guard lock(mutex_);
    over_ = true;
  }
  done_.notify_all();
  thread_.join();
}
