#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

namespace engine {
class LocalCompletion;
class WebRequest;
}  // namespace engine

namespace XHttp {

class RequestState;

using SuccessCallback = std::function<void(RequestState& req)>;
using ErrorCallback = std::function<void(RequestState& req)>;
using DowningCallback = std::function<void(RequestState& req, std::int32_t down,
                                           std::int64_t current, std::int64_t total)>;
// Takes a GET's body as it arrives, on a worker thread; false stops the transfer.
using BodySink = std::function<bool(std::string_view bytes)>;

// The record of one HTTP request. The client fills it; the request queue reads it on the main
// thread and hands it to one of its callbacks.
//
// Threads: on the POST path a worker fills status, errStr, response and bytes and then sets
// `finish` (release). The main thread reads those only after it has seen `finish` (acquire),
// except the progress figures: downSize (atomic), bytesLength() and responseContentLength(),
// which are safe at any time.
class RequestState {
 public:
  static constexpr std::size_t BUFFER_SIZE = 1024;

  RequestState() : buffer(BUFFER_SIZE) {}
  ~RequestState();
  RequestState(const RequestState&) = delete;
  RequestState& operator=(const RequestState&) = delete;

  HttpRequest request;
  std::optional<HttpResponse> response;
  SuccessCallback successCallback;
  ErrorCallback errorCallback;
  DowningCallback downingCallback;
  std::string postData;
  std::optional<std::vector<std::uint8_t>> postBinary;  // wins over postData when present
  std::vector<std::uint8_t> buffer;                     // POST receive buffer
  std::vector<std::uint8_t> bytes;                      // the response body
  std::any userData;
  std::atomic<bool> timeOut{false};
  std::string errStr;
  std::int32_t status = -1;
  std::atomic<bool> finish{false};
  std::atomic<std::int32_t> downSize{0};
  std::int32_t totalSize = 0;
  std::shared_ptr<engine::WebRequest> wwwResponse;
  // GET only, set before the record starts: the body goes here instead of into `bytes`, which
  // stays empty (a download streamed to its file).
  BodySink bodySink;
  // Set before the record starts: the longest body taken, -1 for no bound. A longer body, or
  // one announced as longer, stops the transfer; the record then fails with bodyTooLarge set.
  std::int64_t maxBodyBytes = -1;
  // Written before `finish`.
  bool bodyTooLarge = false;

  // The caller's context as T, or null when it holds something else.
  template <class T>
  T* userDataAs() {
    return std::any_cast<T>(&userData);
  }
  template <class T>
  const T* userDataAs() const {
    return std::any_cast<T>(&userData);
  }

  // Set on the main thread before a worker fills the record: in deterministic runs the outcome
  // of a POST reaches the queue at a set frame (see engine::LocalCompletion), not when the
  // worker is done.
  std::shared_ptr<engine::LocalCompletion> handover;

  bool isFinished() const { return finish.load(std::memory_order_acquire); }
  // Main thread: finished, and handed over when the record has a hand-over. Until then the
  // queue shows neither the outcome nor the progress.
  bool isHandedOver() const { return isFinished() && outcomeVisible(); }
  bool outcomeVisible() const;
  // Publishes the outcome: everything written before is visible to whoever sees it finished.
  // Any thread; the queue hears of it at once (see setFinishedHook), or at the hand-over's
  // frame.
  void markFinished();
  // Called, on whatever thread, each time a record finishes; the request queue sets it so that
  // it can act on the outcome without waiting for its steady tick.
  static void setFinishedHook(void (*hook)()) {
    finishedHook().store(hook, std::memory_order_release);
  }

  static std::atomic<void (*)()>& finishedHook() {
    static std::atomic<void (*)()> hook{nullptr};
    return hook;
  }

  // Safe while a worker appends.
  std::int64_t bytesLength() const;
  // The announced length of the POST response, -1 when unknown or no head yet.
  std::int64_t responseContentLength() const;

  // Worker side: append body bytes / store the response head.
  void appendBytes(const std::uint8_t* data, std::size_t size);
  void dropBytes();
  void setResponse(HttpResponse head);

 private:
  mutable std::mutex mutex_;  // guards `bytes` and `response` while a worker runs
};

}  // namespace XHttp
