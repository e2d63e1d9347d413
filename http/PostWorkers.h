#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

typedef void CURL;

namespace XHttp {

// The worker threads of the POST path. Each worker keeps one curl handle for its whole life,
// and all of them share one connection cache, so consecutive requests to a server reuse the
// kept-alive connection whichever worker runs them.
class PostWorkers {
 public:
  using Job = std::function<void(CURL* curl)>;

  // The process-wide pool, started on first use with `threads` workers (at least one).
  static PostWorkers& instance(int threads = 2);

  explicit PostWorkers(int threads);
  ~PostWorkers();
  PostWorkers(const PostWorkers&) = delete;
  PostWorkers& operator=(const PostWorkers&) = delete;

  // Runs `job` on a worker. Throws std::runtime_error when the pool cannot take it.
  void submit(Job job);
  // Set while the pool shuts down: running jobs should give up.
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
  // The shared connection cache to attach to a (reset) handle.
  void attach(CURL* curl) const;

 private:
  void run();

  struct Share;
  Share* share_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace XHttp
