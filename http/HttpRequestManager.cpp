#include "http/HttpRequestManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/CurlLibrary.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "host/XDebug.h"
#include "http/HttpClient.h"
#include "http/HttpSettingKeys.h"

namespace XHttp {

namespace {

// The address as it goes out: a space and every byte outside ASCII percent-encoded (as the
// engine's request would send them), everything else as given, so "a b" and "a%20b" ask for the
// same thing.
std::string escapedAddress(const std::string& uri) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(uri.size());
  for (const char ch : uri) {
    // Unsigned first: as a signed char, a byte such as 0xE4 would be negative, miss the test below
    // and go out raw. 0xE4 gives kHex[14] and kHex[4], so "%E4". A '%' passes unchanged, which
    // keeps "%20" from becoming "%2520".
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c >= 0x80) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Throws when `uri` is not an absolute address.
void checkAddress(const std::string& uri) {
  CURLU* u = engine::curlApi().url();
  if (!u) throw std::runtime_error("Invalid URI: out of memory");
  const CURLUcode rc = engine::curlApi().url_set(u, CURLUPART_URL, uri.c_str(), 0);
  engine::curlApi().url_cleanup(u);
  if (rc != CURLUE_OK)
    throw std::runtime_error(std::string("Invalid URI: ") + engine::curlApi().url_strerror(rc));
}

// An exception from a callback ends here, so a throwing progress callback does not keep tick from
// dispatching the result.
template <class Fn, class... A>
void callGuarded(const Fn& fn, const char* what, A&&... args) {
  if (!fn) return;
  try {
    fn(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("HttpRequestManager ") + what + " callback failed: " + e.what());
  } catch (...) {
    engine::Log::error(std::string("HttpRequestManager ") + what + " callback failed");
  }
}

}  // namespace

static_assert(http::keys::kTickRate.fallback == HttpRequestManager::kDefaultTickRate);
static_assert(http::keys::kMaxResponseBytes.fallback ==
              static_cast<double>(HttpRequestManager::kDefaultMaxResponseBytes));

void HttpRequestManager::awake() {
  PersistentSingleton<HttpRequestManager>::awake();
  if (!isHolder() || ticker_ != 0) return;
  tickRate_ = engine::Application::settings().number(http::keys::kTickRate);
  ticker_ = engine::Engine::instance().addTicker(tickRate_, [this] { tick(); });
  RequestState::setFinishedHook(&HttpRequestManager::wake);
}

// The ticker's lambda holds a bare `this`, so it has to be removed before the manager goes. The
// finished hook can stay, since wake looks the manager up anew.
void HttpRequestManager::onDestroy() {
  if (ticker_ != 0) engine::Engine::instance().removeTicker(ticker_);
  ticker_ = 0;
}

std::shared_ptr<RequestState> HttpRequestManager::makeRecord(const std::string& uri,
                                                             const char* method, SuccessCallback su,
                                                             ErrorCallback er,
                                                             DowningCallback doing,
                                                             std::any userData) {
  const std::string address = escapedAddress(uri);
  try {
    checkAddress(address);
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return nullptr;
  }
  auto rs = std::make_shared<RequestState>();
  rs->request.uri = address;
  rs->request.method = method;
  rs->successCallback = std::move(su);
  rs->errorCallback = std::move(er);
  rs->downingCallback = std::move(doing);
  rs->userData = std::move(userData);
  rs->maxBodyBytes = maxResponseBytes();
  return rs;
}

bool HttpRequestManager::queueChecked(const std::shared_ptr<RequestState>& rs) {
  try {
    Queue(rs);
    return true;
  } catch (const std::exception&) {
    return false;  // logged by Queue
  }
}

std::shared_ptr<RequestState> HttpRequestManager::Get(const std::string& uri,
                                                      SuccessCallback suCallback,
                                                      ErrorCallback erCallback,
                                                      GetOptions options) {
  XDebug::Log("http请求：" + uri);
  auto rs = makeRecord(uri, "GET", std::move(suCallback), std::move(erCallback),
                       std::move(options.progress), std::move(options.userData));
  if (!rs) return nullptr;
  rs->bodySink = std::move(options.bodySink);
  if (options.maxBodyBytes) rs->maxBodyBytes = std::max<std::int64_t>(0, *options.maxBodyBytes);
  if (!queueChecked(rs)) return nullptr;
  return rs;
}

std::shared_ptr<RequestState> HttpRequestManager::Post(
    const std::string& uri, const std::string& postData, SuccessCallback suCallback,
    ErrorCallback erCallback, DowningCallback doingCallback, std::any userData) {
  auto rs = makeRecord(uri, "POST", std::move(suCallback), std::move(erCallback),
                       std::move(doingCallback), std::move(userData));
  if (!rs) return nullptr;
  rs->request.contentType = "application/x-www-form-urlencoded";
  // PostBody puts "post=" in front without escaping: "a=1" goes out as "post=a=1", and an '&' in
  // the data starts another form field.
  rs->postData = postData;
  if (!queueChecked(rs)) return nullptr;
  return rs;
}

std::shared_ptr<RequestState> HttpRequestManager::Post(
    const std::string& uri, const std::vector<std::uint8_t>& postBinary, SuccessCallback suCallback,
    ErrorCallback erCallback, DowningCallback doingCallback, std::any userData) {
  auto rs = makeRecord(uri, "POST", std::move(suCallback), std::move(erCallback),
                       std::move(doingCallback), std::move(userData));
  if (!rs) return nullptr;
  rs->request.contentType = "application/octet-stream";
  // Once assigned, even an empty vector counts as present, so PostBody then sends zero bytes
  // rather than "post=".
  rs->postBinary = postBinary;
  if (!queueChecked(rs)) return nullptr;
  return rs;
}

std::int64_t HttpRequestManager::maxResponseBytes() {
  return engine::Application::settings().whole(http::keys::kMaxResponseBytes);
}

void HttpRequestManager::wake() {
  engine::Engine::instance().post([] {
    // Looked up when the posted job runs rather than captured, because the manager may be gone by
    // then.
    if (auto manager = existing()) manager->tick();
  });
}

void HttpRequestManager::Queue(std::shared_ptr<RequestState> rs) {
  try {
    if (!rs) throw std::invalid_argument("no request record");
    m_req_queue.push_back(std::move(rs));
    if (!m_req_sent.empty()) return;
    // Deterministic runs start it in the frame it is asked in, which its hand-over frame
    // counts from.
    if (engine::Engine::instance().deterministic())
      tick();
    else
      wake();
  } catch (const std::exception& e) {
    engine::Log::error(std::string("HttpRequestManager Queue: ") + e.what());
    throw;
  }
}

// HttpClient has no data members and GetWWW takes the record's shared_ptr by value, so the local
// client may go out of scope while the request runs. A field added to HttpClient and used in
// GetWWW would dangle.
void HttpRequestManager::startRecord(const std::shared_ptr<RequestState>& rs) {
  if (rs->request.method == "GET") {
    HttpClient client;
    startRoutine(client.GetWWW(rs));
  } else if (rs->request.method == "POST") {
    engine::Log::info("走post。。。。。。。");
    HttpClient client;
    client.Post(rs);
  } else {
    // Left unstarted it would hold the queue for good.
    rs->errStr = "Unsupported method: " + rs->request.method;
    // Status and text are set before markFinished because tick reads them once the record is
    // finished. tick scans m_req_sent after this call, so the error callback runs in the same
    // tick.
    rs->status = 400;
    engine::Log::error("HttpRequestManager: " + rs->errStr);
    rs->markFinished();
  }
}

void HttpRequestManager::tick() {
  if (!m_req_queue.empty() && m_req_sent.empty()) {
    auto rs = std::move(m_req_queue.front());
    m_req_queue.pop_front();
    if (!rs) return;
    m_req_sent.push_back(rs);
    startRecord(rs);
  }
  if (m_req_sent.empty()) return;

  // A record is dispatched only when it was seen finished before its bytes were taken: a worker
  // counts every byte before it marks the record finished, so none is left out of the reports.
  std::shared_ptr<RequestState> finished;
  for (std::size_t i = 0; i < m_req_sent.size(); ++i) {
    auto rs = m_req_sent[i];
    // A POST whose outcome waits for its frame shows no progress either: it would differ
    // from run to run.
    if (!rs->outcomeVisible()) continue;
    if (!finished && rs->isFinished()) finished = rs;
    // Taken and reset in one step, so bytes a worker counts meanwhile go to the next tick.
    const std::int32_t down = rs->downSize.exchange(0);
    if (rs->wwwResponse && rs->downingCallback) {
      callGuarded(rs->downingCallback, "progress", *rs, down, rs->bytesLength(),
                  static_cast<std::int64_t>(rs->totalSize));
    } else if (down > 0) {
      callGuarded(rs->downingCallback, "progress", *rs, down, rs->bytesLength(),
                  rs->responseContentLength());
    }
  }

  if (!finished) return;
  const auto it = std::find(m_req_sent.begin(), m_req_sent.end(), finished);
  if (it == m_req_sent.end()) return;
  m_req_sent.erase(it);
  finished->wwwResponse.reset();
  if (finished->status == 200)
    callGuarded(finished->successCallback, "success", *finished);
  else
    callGuarded(finished->errorCallback, "error", *finished);
  // The next record starts at the next tick: make it now (deterministic runs: in this frame,
  // so that its hand-over frame counts from the one this record was handed over in).
  if (!m_req_queue.empty()) {
    if (engine::Engine::instance().deterministic())
      tick();
    else
      wake();
  }
}

}  // namespace XHttp
