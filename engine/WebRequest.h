#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class LocalCompletion;

// One asynchronous read of a location: http:// and https:// (libcurl), file:/// URLs and bare
// paths (packaged files are plain files on this host). The transfer runs on one of the
// process's transfer workers (TransferWorkers), which keep their curl handles and connections
// between requests; the completion callback is posted to the main loop. A file read is done
// (isDone()) only once it reaches the main thread, in deterministic runs at a set frame (see
// LocalCompletion); so is an http(s) transfer in deterministic runs, which then also reports
// no progress before it is done. Dropping the request aborts the transfer.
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
  // Set before send(): an http(s) transfer that receives no body byte for this many seconds
  // fails as a time-out ("Request timeout"); 0 means never. A byte that ends a longer silence
  // fails it too, so a server that drips slower than this never holds a request.
  void setStallTimeout(double seconds) { stallTimeout_ = seconds; }
  // Set before send(): a body longer than this, or announced as longer, stops the transfer at
  // once; it fails with "Response body exceeds N bytes" and bodyTooLarge(). -1 means no bound.
  void setMaxBodyBytes(std::int64_t bytes) { maxBody_ = bytes; }
  // The body as it arrives, on the transfer's thread; `announced` is the length the response
  // announced, -1 when it did not. False stops the transfer, which then fails.
  using BodySink = std::function<bool(std::string_view bytes, std::int64_t announced)>;
  // Set before send(): the body of a response that is not an error goes to `sink` instead of
  // bytes(), so that it need not be held in memory. A file location hands it over in one piece.
  void setBodySink(BodySink sink) { sink_ = std::move(sink); }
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
  // True once done when the body was refused for its length (see setMaxBodyBytes).
  bool bodyTooLarge() const { return isDone() && tooLarge_; }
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
  double stallTimeout_ = 0;
  std::int64_t maxBody_ = -1;
  std::shared_ptr<Shared> shared_;
  // File reads, and transfers in deterministic runs: handed over at a set frame.
  std::shared_ptr<LocalCompletion> local_;
  std::atomic<bool> done_{false};
  std::atomic<std::uint64_t> downloaded_{0};
  std::atomic<std::uint64_t> expected_{0};
  std::atomic<bool> abort_{false};
  // Written by the worker before done_ is set, read after.
  Result result_ = Result::InProgress;
  long code_ = 0;
  bool tooLarge_ = false;
  std::string error_;
  std::string body_;
  BodySink sink_;
  std::function<void(WebRequest&)> onDone_;
};

// Reads a packaged file (bare path or file:// URL) at once; nullopt when it cannot be read.
std::optional<std::string> readPackagedBlocking(const std::string& path);

}  // namespace engine
