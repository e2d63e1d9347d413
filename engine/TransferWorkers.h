#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef void CURL;

namespace engine {

// The worker threads of every transfer of the process: the web request's GETs and file reads
// and the HTTP client's POSTs. A thread and a curl handle per request cost more than a small
// file's transfer on loopback, so each worker keeps one handle for its whole life, and all the
// handles share one connection and DNS cache: consecutive requests to a server reuse the
// kept-alive connection whichever worker runs them. A job finding no idle worker starts one, so
// transfers never wait behind each other. As the process exits the pool stops: running
// transfers should give up (stopping()), the jobs already queued still run, and the workers
// are joined.
//   TransferWorkers::instance().submit([](CURL* curl) { /* set options, curl_easy_perform */ });
class TransferWorkers {
 public:
  // `curl` is the worker's handle, reset and set up with what every transfer shares (the
  // connection cache, redirects followed, no signals); null for a job that asked for none, or
  // when curl could not make one.
  using Job = std::function<void(CURL* curl)>;

  // The process-wide pool, started on first use. Call it first on the main thread: it sets up
  // curl's global state.
  static TransferWorkers& instance();

  // Runs `job` on a worker, with a handle when `transfer` is set. The handle is reset again
  // after the job, so nothing the job set on it may outlive it. False, and nothing runs, once
  // the pool has stopped.
  bool submit(Job job, bool transfer = true);
  // Set once the pool stops: a running transfer should abort (from its progress callback).
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }

  // A failed curl_easy_perform as text: curl's message, then the error buffer's detail if any.
  static std::string errorText(int code, const char* errorBuffer);

 private:
  struct Share;
  struct Queued {
    Job job;
    bool transfer = true;
  };

  TransferWorkers();
  void run();
  // Stops the workers and waits for them; the object itself stays for late callers.
  void stop();

  Share* share_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Queued> jobs_;
  // jobs_.size(), readable without the lock by a worker that waits for the next job.
  std::atomic<std::size_t> queued_{0};
  std::size_t idle_ = 0;
  // Idle workers looking for a job without sleeping: they need no wake-up.
  std::size_t spinning_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace engine
