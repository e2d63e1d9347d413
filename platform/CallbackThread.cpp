/*
 * Runs posted closures one at a time on a worker thread. post hands work to the gate while that is
 * holding, otherwise straight to queue, which starts the worker if needed; run then takes items
 * from the front until stopping_ is set and nothing is queued. mutex_ guards the queue, both flags
 * and id_.
 */
#include "platform/CallbackThread.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace platform {

CallbackThread::~CallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CallbackThread::post(std::function<void()> work) {
  if (gate_.holding()) {
    gate_.hold(std::chrono::milliseconds(0), std::move(work));
    return;
  }
  queue(std::move(work));
}

void CallbackThread::queue(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { run(); });
      id_ = thread_.get_id();
    }
  }
  wake_.notify_one();
}

void CallbackThread::drain() {
  std::unique_lock lock(mutex_);
  // The worker would wait for itself forever here, since busy_ stays true while its work runs.
  if (std::this_thread::get_id() == id_) return;
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::thread::id CallbackThread::id() const {
  std::lock_guard lock(mutex_);
  return id_;
}

void CallbackThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and nothing left to run
    auto work = std::move(queue_.front());
    queue_.pop_front();
    // Tells drain that the item just taken off the queue is still running.
    busy_ = true;
    lock.unlock();
    try {
      work();
    } catch (const std::exception& e) {
      engine::Log::error(std::string("native callback failed: ") + e.what());
    } catch (...) {
      engine::Log::error("native callback failed");
    }
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace platform
