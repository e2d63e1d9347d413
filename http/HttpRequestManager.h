#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "host/PersistentSingleton.h"
#include "http/RequestState.h"

namespace XHttp {

// Runs HTTP requests strictly one at a time, in the order they were queued, on a steady
// main-thread tick (setting "http.tickRate", Hz). Progress and the result callbacks are called
// on that tick. Everything here is for the main thread.
//
// In deterministic runs a request's outcome reaches its callback `engine.peerWorkFrames`
// frames after it started (see engine::LocalCompletion), the frame waiting for the transfer;
// a request starts in the frame it is queued in, or, behind others, in the frame the one
// before it is handed over in. Progress shows nothing before the outcome.
//
//   auto http = XHttp::HttpRequestManager::Instance();
//   http->Get(url, [](XHttp::RequestState& r) { ... r.bytes ... },
//             [](XHttp::RequestState& r) { ... r.status, r.errStr ... });
// What a GET may add to its two result callbacks.
struct GetOptions {
  DowningCallback progress = {};  // progress reports, optional
  std::any userData = {};
  BodySink bodySink = {};  // takes the body as it arrives (see RequestState::bodySink)
  // Bounds the body (see RequestState::maxBodyBytes); by default the setting.
  std::optional<std::int64_t> maxBodyBytes = std::nullopt;
};

class HttpRequestManager : public Core::PersistentSingleton<HttpRequestManager> {
 public:
  // 200 Hz. Ticks run with the frames, and completions reach the main thread at the start of
  // a frame, so the queue can finish at most one request per frame. That takes two ticks per
  // frame: one dispatches the finished request, the next starts the following one. 200 Hz gives
  // that at every frame rate up to 100 (six or seven ticks a frame at the boot's 30), i.e. a
  // 500-file update loses one frame per file and no more; while idle a tick only looks at two
  // empty lists.
  static constexpr double kDefaultTickRate = 200.0;
  // The longest response body a request takes unless its caller sets its own bound
  // (setting "http.maxResponseBytes").
  static constexpr std::int64_t kDefaultMaxResponseBytes = std::int64_t{64} << 20;

  void awake() override;
  void onDestroy() override;

  // Queue a request. Both result callbacks are required, the progress callback is optional.
  // A space or a byte outside ASCII in the address is percent-encoded; an address that still
  // cannot be parsed is logged and nothing is queued (no callback ever runs). The queued record
  // is returned, or null.
  std::shared_ptr<RequestState> Get(const std::string& uri, SuccessCallback suCallback,
                                    ErrorCallback erCallback, GetOptions options = {});
  std::shared_ptr<RequestState> Post(const std::string& uri, const std::string& postData,
                                     SuccessCallback suCallback, ErrorCallback erCallback,
                                     DowningCallback doingCallback = {}, std::any userData = {});
  std::shared_ptr<RequestState> Post(const std::string& uri,
                                     const std::vector<std::uint8_t>& postBinary,
                                     SuccessCallback suCallback, ErrorCallback erCallback,
                                     DowningCallback doingCallback = {}, std::any userData = {});
  // Appends a prepared record to the queue; an error is logged and rethrown.
  void Queue(std::shared_ptr<RequestState> rs);

  // One step of the queue: start the next record, report progress, dispatch a finished one.
  // The steady tick calls it, and so does the main loop as soon as something happened
  // (a record queued, finished or dispatched): the steady rate then only bounds how late the
  // queue can be, not how fast it goes. Tests may call it too.
  void tick();
  // Any thread: asks the main loop for a tick as soon as it can.
  static void wake();

  // The bound of a request whose caller sets none, from the settings.
  static std::int64_t maxResponseBytes();

  std::size_t queuedCount() const { return m_req_queue.size(); }
  std::size_t sentCount() const { return m_req_sent.size(); }
  double tickRate() const { return tickRate_; }

 private:
  std::shared_ptr<RequestState> makeRecord(const std::string& uri, const char* method,
                                           SuccessCallback su, ErrorCallback er,
                                           DowningCallback doing, std::any userData);
  bool queueChecked(const std::shared_ptr<RequestState>& rs);
  void startRecord(const std::shared_ptr<RequestState>& rs);

  std::deque<std::shared_ptr<RequestState>> m_req_queue;
  std::vector<std::shared_ptr<RequestState>> m_req_sent;
  engine::Engine::Handle ticker_ = 0;
  double tickRate_ = kDefaultTickRate;
};

}  // namespace XHttp
