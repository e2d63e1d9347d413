#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class LocalCompletion;

// One asynchronous read of a location: http:// and https:// (libcurl), file:/// URLs and bare
// paths (packaged files are plain files on this host). The transfer runs on one of the
// process's transfer workers (TransferWorkers), which keep their curl handles and connections
// between requests; the completion callback is posted to the main loop. A file read is done
// (isDone()) only once it reaches the main thread, in deterministic runs at a set frame (see
// LocalCompletion). Dropping the request aborts the transfer.
//   auto req = WebRequest::get(url);
//   req->send([](WebRequest& r) { if (r.result() == WebRequest::Result::Success) ...; });
//   co_await req;   // inside a routine
class WebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  static std::shared_ptr<WebRequest> get(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  // Whole-transfer limit in seconds; 0 means none. Set before send().
  void setTimeout(double seconds) { timeout_ = seconds; }
  // Starts the transfer; `onDone` runs on the main thread once it is finished. Only the first
  // call does anything.
  void send(std::function<void(WebRequest&)> onDone = {});
  // Stops the transfer; it finishes as a ConnectionError "Request aborted".
  void abort();

  // True once finished (whatever the outcome); the other results are valid from then on.
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  Result result() const;
  // 0 until the transfer is done; 0..1 while the size is known.
  float progress() const;
  std::uint64_t downloadedBytes() const { return downloaded_.load(std::memory_order_relaxed); }
  // HTTP status (200 for a file read); 0 when no response came.
  long responseCode() const;
  // Empty on success; otherwise why it failed ("HTTP/1.1 404 Not Found", "Couldn't connect to
  // server", "Request timeout", "Cannot read file: ...").
  std::string error() const;
  // The body: valid once done.
  const std::string& bytes() const;
  const std::string& text() const { return bytes(); }

 private:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  struct Shared;
  // On a worker (see TransferWorkers): runs the request unless it was dropped meanwhile.
  static void runJob(const std::shared_ptr<Shared>& shared, void* curl);
  void work(std::shared_ptr<Shared> shared, void* curl);

  std::string url_;
  double timeout_ = 0;
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<LocalCompletion> local_;  // file reads: handed over at a set frame
  std::atomic<bool> done_{false};
  std::atomic<std::uint64_t> downloaded_{0};
  std::atomic<std::uint64_t> expected_{0};
  std::atomic<bool> abort_{false};
  // Written by the worker before done_ is set, read after.
  Result result_ = Result::InProgress;
  long code_ = 0;
  std::string error_;
  std::string body_;
  std::function<void(WebRequest&)> onDone_;
};

// Reads a packaged file (bare path or file:// URL) at once; nullopt when it cannot be read.
std::optional<std::string> readPackagedBlocking(const std::string& path);

}  // namespace engine
