#include "snapshot/BandPool.h"

#include <system_error>

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace snapshot {

BandPool& BandPool::instance() {
  static BandPool pool;
  return pool;
}

BandPool::~BandPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (auto& t : helpers_) t.join();
}

void BandPool::runOne(std::unique_lock<std::mutex>& lock) {
  const Task task = tasks_.front();
  tasks_.pop_front();
  lock.unlock();
  (*task.job)();
  lock.lock();
  if (--task.batch->left == 0) finished_.notify_all();
}

void BandPool::help() {
#ifdef __linux__
  // Like the picture workers: below the frame loop, and named for the tools that list threads.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kHelperNice);
  (void)::pthread_setname_np(::pthread_self(), "lh-png");
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, nothing left
    runOne(lock);
  }
}

void BandPool::run(std::vector<std::function<void()>>& jobs) {
  if (jobs.empty()) return;
  Batch batch;
  {
    std::lock_guard lock(mutex_);
    // Helpers start with the first picture that needs them; when none can be started the
    // calling thread runs everything.
    while (helpers_.size() < kHelpers && jobs.size() > 1) {
      try {
        helpers_.emplace_back([this] { help(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    batch.left = jobs.size() - 1;
    for (std::size_t i = 1; i < jobs.size(); ++i) tasks_.push_back({&jobs[i], &batch});
  }
  queued_.notify_all();
  jobs[0]();
  std::unique_lock lock(mutex_);
  while (batch.left > 0) {
    if (!tasks_.empty()) {
      runOne(lock);
    } else {
      finished_.wait(lock);
    }
  }
}

}  // namespace snapshot
