#include "engine/TransferWorkers.h"

#include <array>
#include <chrono>
#include <exception>

#include "engine/CpuRelax.h"
#include "engine/CurlLibrary.h"
#include "engine/Log.h"

namespace engine {

struct TransferWorkers::Share {
  CURLSH* handle = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

namespace {

void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  auto* locks = static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(user);
  (*locks)[static_cast<std::size_t>(data)].lock();
}

void unlockShare(CURL*, curl_lock_data data, void* user) {
  auto* locks = static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(user);
  (*locks)[static_cast<std::size_t>(data)].unlock();
}

// How long a worker that finished a job looks for the next one before it sleeps. A run of
// requests (an update's files) submits the next one within microseconds of the previous
// one's end; finding it this way spares the submitter a wake-up and the transfer its latency.
constexpr auto kHandoffSpin = std::chrono::microseconds(200);

// Stops the pool as static objects are destroyed, before the state its jobs use is gone.
struct StopAtExit {
  std::function<void()> stop;
  ~StopAtExit() { stop(); }
};

}  // namespace

TransferWorkers& TransferWorkers::instance() {
  // Never destroyed, so that a request made during static destruction is refused rather than
  // reach a destroyed pool.
  static TransferWorkers* pool = new TransferWorkers;
  static StopAtExit stopAtExit{[] { pool->stop(); }};
  return *pool;
}

TransferWorkers::TransferWorkers() {
  // On the first caller's thread: curl's global state must be set up before any worker.
  engine::curlApi().global_init(CURL_GLOBAL_DEFAULT);
  share_ = new Share;
  share_->handle = engine::curlApi().share_init();
  if (share_->handle) {
    engine::curlApi().share_setopt(share_->handle, CURLSHOPT_LOCKFUNC, lockShare);
    engine::curlApi().share_setopt(share_->handle, CURLSHOPT_UNLOCKFUNC, unlockShare);
    engine::curlApi().share_setopt(share_->handle, CURLSHOPT_USERDATA, &share_->locks);
    engine::curlApi().share_setopt(share_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    engine::curlApi().share_setopt(share_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
}

bool TransferWorkers::submit(Job job, bool transfer) {
  if (!job) return false;
  std::lock_guard lock(mutex_);
  if (stopping_.load()) return false;
  jobs_.push_back({std::move(job), transfer});
  queued_.store(jobs_.size(), std::memory_order_release);
  if (idle_ >= jobs_.size()) {
    if (spinning_ < jobs_.size()) wake_.notify_one();
    return true;
  }
  threads_.emplace_back([this] { run(); });
  return true;
}

void TransferWorkers::stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_.store(true);
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

std::string TransferWorkers::errorText(int code, const char* errorBuffer) {
  std::string text = engine::curlApi().easy_strerror(static_cast<CURLcode>(code));
  if (errorBuffer && errorBuffer[0]) text += std::string(": ") + errorBuffer;
  return text;
}

void TransferWorkers::run() {
  CURL* curl = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    if (jobs_.empty() && !stopping_.load()) {
      // Counted as idle meanwhile, so a job submitted now starts no new thread; and as
      // spinning, so it wakes no one: this worker sees it before it sleeps (the wait below
      // checks the queue under the lock).
      ++spinning_;
      lock.unlock();
      const auto until = std::chrono::steady_clock::now() + kHandoffSpin;
      while (queued_.load(std::memory_order_acquire) == 0 && !stopping_.load()) {
        for (int i = 0; i < 64; ++i) cpuRelax();
        if (std::chrono::steady_clock::now() >= until) break;
      }
      lock.lock();
      --spinning_;
    }
    wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) break;  // stopping, and nothing left to run
    Queued next = std::move(jobs_.front());
    jobs_.pop_front();
    queued_.store(jobs_.size(), std::memory_order_relaxed);
    lock.unlock();
    CURL* handle = nullptr;
    if (next.transfer) {
      if (!curl) curl = engine::curlApi().easy_init();
      handle = curl;
      if (handle) {
        if (share_->handle) engine::curlApi().easy_setopt(handle, CURLOPT_SHARE, share_->handle);
        engine::curlApi().easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        engine::curlApi().easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
      }
    }
    try {
      next.job(handle);
    } catch (const std::exception& e) {
      Log::error(std::string("HTTP worker job failed: ") + e.what());
    } catch (...) {
      Log::error("HTTP worker job failed");
    }
    // The job's buffers and callbacks are gone: nothing set on the handle may point at them.
    if (handle) engine::curlApi().easy_reset(handle);
    lock.lock();
  }
  lock.unlock();
  if (curl) {
    engine::curlApi().easy_setopt(curl, CURLOPT_SHARE, nullptr);
    engine::curlApi().easy_cleanup(curl);
  }
}

}  // namespace engine
