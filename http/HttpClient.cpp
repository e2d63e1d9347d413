#include "http/HttpClient.h"

#include <chrono>
#include <exception>
#include <new>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/CurlLibrary.h"
#include "engine/LocalCompletion.h"
#include "engine/Log.h"
#include "engine/TransferWorkers.h"
#include "engine/WebRequest.h"
#include "host/XDebug.h"
#include "http/HttpSettingKeys.h"

namespace XHttp {

namespace {

const char* boolText(bool b) { return b ? "True" : "False"; }

// Above this an announced length is not taken on trust for the buffer.
constexpr std::int64_t kMaxReserve = std::int64_t{1} << 30;

using Clock = std::chrono::steady_clock;

// What the curl callbacks of one POST share with the worker step that runs it.
struct PostTransfer {
  std::shared_ptr<RequestState> rs;
  const engine::TransferWorkers* workers = nullptr;
  CURL* curl = nullptr;
  curl_off_t bodySize = 0;
  HttpResponse head;  // the head being read
  bool headDone = false;
  bool watchdogFired = false;
  bool readStalled = false;
  bool writeStalled = false;
  bool tooLarge = false;
  std::int64_t received = 0;   // body bytes of a response that is not an error
  Clock::time_point sentAt{};  // when the body was written; unset until then
  Clock::time_point lastActivity = Clock::now();
  curl_off_t lastUp = -1;
  curl_off_t lastDown = -1;
};

// The response head has arrived: keep it, and read the body from here on.
void RespCallback(PostTransfer& t) {
  t.headDone = true;
  t.lastActivity = Clock::now();
  t.rs->setResponse(t.head);
}

// The one-shot wait on the response ran out before the head came.
void TimeoutCallback(PostTransfer& t) {
  t.watchdogFired = true;
  t.rs->timeOut.store(true);
}

// Status and length come from curl; the reason phrase, which curl does not keep, from the
// status line.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
  auto& t = *static_cast<PostTransfer*>(user);
  const std::string line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new head (after 100 Continue or a redirect) replaces the previous one.
    t.headDone = false;
    t.head = HttpResponse{};
    const auto sp = line.find(' ');
    const auto sp2 = sp == std::string::npos ? sp : line.find(' ', sp + 1);
    if (sp2 != std::string::npos) {
      auto reason = line.substr(sp2 + 1);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n')) reason.pop_back();
      t.head.statusDescription = reason;
    }
  } else if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_off_t length = -1;
    engine::curlApi().easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
    engine::curlApi().easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.head.statusCode = static_cast<int>(code);
    t.head.contentLength = length >= 0 ? length : -1;
    if (code >= 200) RespCallback(t);
  }
  return size * n;
}

// One read completion: the bytes go to the record (an error response's body is not kept).
size_t ReadCallBack(char* data, size_t size, size_t n, void* user) {
  auto& t = *static_cast<PostTransfer*>(user);
  const size_t count = size * n;
  t.lastActivity = Clock::now();
  if (t.head.statusCode >= 400 || count == 0) return count;
  const std::int64_t limit = t.rs->maxBodyBytes;
  if (limit >= 0 &&
      (t.head.contentLength > limit || t.received + static_cast<std::int64_t>(count) > limit)) {
    t.tooLarge = true;
    return 0;  // stops the transfer
  }
  t.received += static_cast<std::int64_t>(count);
  t.rs->appendBytes(reinterpret_cast<const std::uint8_t*>(data), count);
  if (t.rs->downingCallback) t.rs->downSize.fetch_add(static_cast<std::int32_t>(count));
  return count;
}

// Watchdog and stall checks; curl calls this often during a transfer and about once a second
// while nothing moves. Non-zero aborts the transfer.
int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto& t = *static_cast<PostTransfer*>(user);
  if (t.workers && t.workers->stopping()) return 1;
  const auto now = Clock::now();
  if (ulnow != t.lastUp || dlnow != t.lastDown) {
    t.lastUp = ulnow;
    t.lastDown = dlnow;
    t.lastActivity = now;
  }
  const auto limit = std::chrono::milliseconds(t.rs->request.readWriteTimeout);
  const bool bodyWritten = ulnow >= t.bodySize;
  if (bodyWritten && t.sentAt == Clock::time_point{}) t.sentAt = now;
  if (!t.headDone) {
    if (!bodyWritten) {
      if (now - t.lastActivity >= limit) {
        t.writeStalled = true;
        return 1;
      }
    } else if (now - t.sentAt >= limit) {
      TimeoutCallback(t);
      return 1;
    }
  } else if (now - t.lastActivity >= limit) {
    t.readStalled = true;
    return 1;
  }
  return 0;
}

void fail(RequestState& rs, const char* step, std::int32_t status, const std::string& text) {
  engine::Log::error(std::string("[HttpClient ") + step + "] Exception: " + text);
  rs.errStr = text;
  rs.status = status;
  rs.markFinished();
}

// The worker side of a POST: write the body, wait for the head, read the body.
void runPost(CURL* curl, const engine::TransferWorkers& workers,
             const std::shared_ptr<RequestState>& rs) {
  if (!curl) {
    fail(*rs, "GetRequestStreamCallback", 400, "Cannot start request");
    return;
  }
  std::string body;
  try {
    body = HttpClient::PostBody(*rs);
  } catch (const std::exception& e) {
    fail(*rs, "GetRequestStreamCallback", 400, e.what());
    return;
  }

  PostTransfer t;
  t.rs = rs;
  t.workers = &workers;
  t.curl = curl;
  t.bodySize = static_cast<curl_off_t>(body.size());
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  headers =
      engine::curlApi().slist_append(headers, ("Content-Type: " + rs->request.contentType).c_str());
  headers = engine::curlApi().slist_append(headers, "Expect:");  // send the body at once

  engine::curlApi().easy_setopt(curl, CURLOPT_URL, rs->request.uri.c_str());
  engine::curlApi().easy_setopt(curl, CURLOPT_POST, 1L);
  engine::curlApi().easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  engine::curlApi().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, t.bodySize);
  engine::curlApi().easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  engine::curlApi().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                                static_cast<long>(rs->request.timeout));
  engine::curlApi().easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  engine::curlApi().easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  engine::curlApi().easy_setopt(curl, CURLOPT_WRITEFUNCTION, ReadCallBack);
  engine::curlApi().easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  engine::curlApi().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  engine::curlApi().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  engine::curlApi().easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  engine::curlApi().easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);

  const CURLcode rc = engine::curlApi().easy_perform(curl);
  curl_off_t uploaded = 0;
  engine::curlApi().easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  engine::curlApi().easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  engine::curlApi().slist_free_all(headers);

  if (t.tooLarge) {
    rs->dropBytes();
    rs->bodyTooLarge = true;
    fail(*rs, "ReadCallBack", 500,
         "Response body exceeds " + std::to_string(rs->maxBodyBytes) + " bytes");
    return;
  }
  if (rc == CURLE_OK) {
    const int code = t.head.statusCode;
    if (code >= 400) {
      fail(*rs, "RespCallback", code,
           "HTTP/1.1 " + std::to_string(code) +
               (t.head.statusDescription.empty() ? "" : " " + t.head.statusDescription));
      return;
    }
    rs->status = code;  // the last read came back empty: the body is complete
    rs->markFinished();
    return;
  }

  const bool timedOut = rc == CURLE_OPERATION_TIMEDOUT || t.watchdogFired || t.readStalled ||
                        t.writeStalled || rs->timeOut.load();
  const std::string text = timedOut ? std::string("Request timeout")
                           : rc == CURLE_ABORTED_BY_CALLBACK
                               ? std::string("Request aborted")
                               : engine::TransferWorkers::errorText(rc, errbuf);
  if (t.headDone) {
    // The body broke off. A partial body is never a success, whatever the head said.
    const int code = t.head.statusCode;
    fail(*rs, "ReadCallBack", timedOut ? 408 : (code >= 400 ? code : 500), text);
  } else if (t.writeStalled ||
             (!timedOut && uploaded < t.bodySize && rc != CURLE_COULDNT_CONNECT &&
              rc != CURLE_COULDNT_RESOLVE_HOST && rc != CURLE_ABORTED_BY_CALLBACK)) {
    fail(*rs, "GetRequestStreamCallback", timedOut ? 408 : 400, text);
  } else {
    fail(*rs, "RespCallback", timedOut ? 408 : 500, text);
  }
}

// The declared defaults are the client's own.
static_assert(http::keys::kStallTimeout.fallback == HttpClient::kDefaultStallTimeout);
static_assert(http::keys::kPostTimeoutMs.fallback == HttpClient::TIMEOUT);
static_assert(http::keys::kPostReadWriteTimeoutMs.fallback == HttpClient::READWRITETIMEOUT);

int settingMs(const engine::SettingKey& key) {
  return static_cast<int>(engine::Application::settings().whole(key));
}

}  // namespace

double HttpClient::stallTimeout() {
  return engine::Application::settings().number(http::keys::kStallTimeout);
}

std::string HttpClient::PostBody(const RequestState& rs) {
  if (rs.postBinary) return std::string(rs.postBinary->begin(), rs.postBinary->end());
  return "post=" + rs.postData;
}

// What a GET's body became: gathered here (and moved into the record at the end, so it is never
// held twice), or handed to the record's sink. Written by the transfer's thread, read once the
// engine request is done.
struct HttpClient::Received {
  std::vector<std::uint8_t> bytes;
  std::uint64_t count = 0;
};

void HttpClient::finishGet(RequestState& rs, const engine::WebRequest& www, Received& received) {
  if (rs.isFinished()) return;
  if (www.result() != engine::WebRequest::Result::Success) {
    rs.errStr = www.error();
    rs.status = 403;
    rs.bodyTooLarge = www.bodyTooLarge();
    engine::Log::error("[HttpClient GetWWW] errorMessage:" + rs.errStr + ", path:" + www.url());
  } else {
    rs.status = 200;
    XDebug::Log(std::string("0.读取文件成功：") + boolText(www.isDone()) + "  " +
                boolText(www.isDone()) + "   " + std::to_string(received.count));
    if (!rs.bodySink) rs.bytes = std::move(received.bytes);
    if (rs.downingCallback) {
      rs.downSize.store(static_cast<std::int32_t>(received.count));
      rs.totalSize = static_cast<std::int32_t>(received.count);
    }
  }
  rs.markFinished();
}

engine::Routine HttpClient::GetWWW(std::shared_ptr<RequestState> rs) {
  const std::string url = rs->request.uri;
  XDebug::Log("[HttpClient GetWWW] request: " + url);
  auto www = engine::WebRequest::get(url);
  www->setTimeout(5000);  // seconds
  www->setStallTimeout(stallTimeout());
  www->setMaxBodyBytes(rs->maxBodyBytes);
  auto received = std::make_shared<Received>();
  www->setBodySink([received, sink = rs->bodySink](std::string_view bytes, std::int64_t announced) {
    received->count += bytes.size();
    if (sink) return sink(bytes);
    auto& into = received->bytes;
    // The announced length, when it is believable, spares the copies of a growing buffer.
    if (into.empty() && announced > 0 && announced <= kMaxReserve) {
      try {
        into.reserve(static_cast<std::size_t>(announced));
      } catch (const std::bad_alloc&) {
        // grown as it comes instead
      }
    }
    into.insert(into.end(), bytes.begin(), bytes.end());
    return true;
  });
  rs->wwwResponse = www;
  // The completion reaches the main thread at the start of a frame, before the queue's tick,
  // so finishing there saves the frame a resume after update would cost.
  www->send([weak = std::weak_ptr<RequestState>(rs), received](engine::WebRequest& r) {
    if (auto s = weak.lock()) finishGet(*s, r, *received);
  });
  co_await www;
  finishGet(*rs, *www, *received);
}

void HttpClient::Post(std::shared_ptr<RequestState> rs) {
  try {
    rs->request.timeout = settingMs(http::keys::kPostTimeoutMs);
    rs->request.readWriteTimeout = settingMs(http::keys::kPostReadWriteTimeoutMs);
    // In deterministic runs the outcome reaches the queue at a set frame; the frame waits for
    // the worker, which the time-outs above bound.
    if (!rs->handover) {
      auto handover = engine::LocalCompletion::expectPeer();
      if (handover->scheduled()) rs->handover = std::move(handover);
    }
    auto& workers = engine::TransferWorkers::instance();
    const bool taken = workers.submit([rs, &workers](CURL* curl) {
      try {
        runPost(curl, workers, rs);
      } catch (const std::exception& e) {
        if (!rs->isFinished()) fail(*rs, "ReadCallBack", 500, e.what());
      }
    });
    if (!taken) throw std::runtime_error("HTTP workers are stopped");
  } catch (const std::exception& e) {
    fail(*rs, "Post", 400, e.what());
  }
}

}  // namespace XHttp
