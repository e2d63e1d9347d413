/*
 * Runs queued jobs on a fixed set of threads, taking them in arrival order and lending each the
 * curl handle of the thread it lands on. submit appends to jobs_ under mutex_ and wakes one
 * thread, which takes the job in run and executes it outside the lock. A job's handle uses the
 * common connection and DNS caches once attach has been called on it.
 */
#include "http/PostWorkers.h"

#include <curl/curl.h>

#include <array>
#include <stdexcept>

#include "engine/Log.h"

namespace XHttp {

struct PostWorkers::Share {
  CURLSH* handle = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

namespace {

// The access kind is ignored: with std::mutex even curl's shared locks are exclusive.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  auto* locks = static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(user);
  (*locks)[static_cast<std::size_t>(data)].lock();
}

void unlockShare(CURL*, curl_lock_data data, void* user) {
  auto* locks = static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(user);
  (*locks)[static_cast<std::size_t>(data)].unlock();
}

}  // namespace

PostWorkers& PostWorkers::instance(int threads) {
  // Only the first call's count matters: instance(4) after instance(2) still has two workers.
  static PostWorkers pool(threads);
  return pool;
}

PostWorkers::PostWorkers(int threads) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  share_ = new Share;
  share_->handle = curl_share_init();
  if (share_->handle) {
    curl_share_setopt(share_->handle, CURLSHOPT_LOCKFUNC, lockShare);
    curl_share_setopt(share_->handle, CURLSHOPT_UNLOCKFUNC, unlockShare);
    curl_share_setopt(share_->handle, CURLSHOPT_USERDATA, &share_->locks);
    curl_share_setopt(share_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  if (threads < 1) threads = 1;
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

PostWorkers::~PostWorkers() {
  {
    std::lock_guard lock(mutex_);
    // Set under mutex_, or a worker between its test and its sleep could miss the notify and the
    // join would hang.
    stopping_.store(true);
  }
  wake_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  // Comes after the joins, because handles may stay attached to the share until run detaches them.
  if (share_->handle) curl_share_cleanup(share_->handle);
  delete share_;
}

void PostWorkers::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_.load() || threads_.empty()) throw std::runtime_error("HTTP workers are stopped");
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PostWorkers::attach(CURL* curl) const {
  if (share_->handle) curl_easy_setopt(curl, CURLOPT_SHARE, share_->handle);
}

void PostWorkers::run() {
  // May be null, and jobs still receive it. Options set by one job remain for the next unless a
  // job resets them.
  CURL* curl = curl_easy_init();
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
      if (jobs_.empty()) break;  // stopping, and nothing left to finish
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job(curl);
    } catch (const std::exception& e) {
      engine::Log::error(std::string("HTTP worker job failed: ") + e.what());
    } catch (...) {
      engine::Log::error("HTTP worker job failed");
    }
  }
  if (curl) {
    curl_easy_setopt(curl, CURLOPT_SHARE, nullptr);
    curl_easy_cleanup(curl);
  }
}

}  // namespace XHttp
