#include "platform/SdkThread.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace platform {

SdkThread::~SdkThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdkThread::post(std::chrono::milliseconds latency, std::function<void()> work) {
  if (gate_.holding()) {
    gate_.hold(latency, std::move(work));
    return;
  }
  queue(Clock::now() + latency, std::move(work));
}

void SdkThread::queue(Clock::time_point due, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    due_.emplace(std::make_pair(due, sequence_++), std::move(work));
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { run(); });
      id_ = thread_.get_id();
    }
  }
  wake_.notify_one();
}

void SdkThread::drain() {
  std::unique_lock lock(mutex_);
  // Work that waited here for itself would never finish, as busy_ is true while it runs.
  if (std::this_thread::get_id() == id_) return;
  idle_.wait(lock, [this] { return due_.empty() && !busy_; });
}

bool SdkThread::onThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == id_;
}

void SdkThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) break;
    if (due_.empty()) {
      wake_.wait(lock, [this] { return stopping_ || !due_.empty(); });
      continue;
    }
    auto first = due_.begin();
    if (first->first.first > Clock::now()) {
      // The loop looks again after waking: with work due in 500 ms, a new post due at once becomes
      // first and runs before it.
      wake_.wait_until(lock, first->first.first);
      continue;
    }
    auto work = std::move(first->second);
    due_.erase(first);
    // Set before unlocking, so drain() doesn't take an empty queue for finished work.
    busy_ = true;
    lock.unlock();
    try {
      work();
    } catch (const std::exception& e) {
      engine::Log::error(std::string("sdk callback failed: ") + e.what());
    } catch (...) {
      engine::Log::error("sdk callback failed");
    }
    work = nullptr;  // its captures go here, off the lock
    lock.lock();
    busy_ = false;
    if (due_.empty()) idle_.notify_all();
  }
  due_.clear();
  busy_ = false;
  idle_.notify_all();
}

}  // namespace platform
