#include "engine/WebRequest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/CurlLibrary.h"
#include "engine/Engine.h"
#include "engine/LocalCompletion.h"
#include "engine/Log.h"
#include "engine/TransferWorkers.h"

namespace engine {

// What the worker and the posted completion share; the request clears `owner` when it goes.
// A worker only touches the request between `started` and `finished`, which the request's
// destructor waits for; a request dropped before a worker took it is skipped.
struct WebRequest::Shared {
  std::mutex mutex;
  std::condition_variable finishedCv;
  WebRequest* owner = nullptr;
  bool started = false;
  bool finished = false;
};

namespace {

bool isHttp(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string localPath(const std::string& url) {
  if (url.rfind("file://", 0) == 0) return url.substr(7);  // file:///a/b -> /a/b
  return url;
}

std::string reasonPhrase(long code) {
  switch (code) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 408:
      return "Request Timeout";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::~WebRequest() {
  abort_.store(true);
  if (!shared_) return;
  std::unique_lock lock(shared_->mutex);
  shared_->owner = nullptr;
  shared_->finishedCv.wait(lock, [this] { return !shared_->started || shared_->finished; });
  if (local_) local_->cancel();  // a read no worker took never finishes
}

void WebRequest::send(std::function<void(WebRequest&)> onDone) {
  if (shared_) return;
  onDone_ = std::move(onDone);
  shared_ = std::make_shared<Shared>();
  shared_->owner = this;
  const bool http = isHttp(url_);
  // Outside deterministic runs a transfer is simply posted when it ends (see work()).
  local_ = http ? LocalCompletion::expectPeer() : LocalCompletion::expect();
  if (http && !local_->scheduled()) local_.reset();
  TransferWorkers::Job job = [shared = shared_](CURL* curl) { runJob(shared, curl); };
  // A pool that has stopped (the process is exiting) leaves a transfer without a handle, which
  // fails it; a file is read at once.
  if (!TransferWorkers::instance().submit(job, http)) job(nullptr);
}

void WebRequest::runJob(const std::shared_ptr<Shared>& shared, void* curl) {
  WebRequest* owner = nullptr;
  {
    std::lock_guard lock(shared->mutex);
    owner = shared->owner;
    shared->started = owner != nullptr;
  }
  if (!owner) return;  // dropped before a worker took it
  owner->work(shared, curl);
  std::lock_guard lock(shared->mutex);
  shared->finished = true;
  shared->finishedCv.notify_all();
}

void WebRequest::abort() { abort_.store(true); }

WebRequest::Result WebRequest::result() const { return isDone() ? result_ : Result::InProgress; }

float WebRequest::progress() const {
  if (isDone()) return 1.0f;
  // Handed over at a set frame: how far the worker is would differ from run to run.
  if (local_ && local_->scheduled()) return 0.0f;
  const auto expected = expected_.load(std::memory_order_relaxed);
  if (expected == 0) return 0.0f;
  const float p = static_cast<float>(downloaded_.load(std::memory_order_relaxed)) /
                  static_cast<float>(expected);
  return p < 0.99f ? p : 0.99f;
}

long WebRequest::responseCode() const { return isDone() ? code_ : 0; }

std::string WebRequest::error() const { return isDone() ? error_ : std::string(); }

const std::string& WebRequest::bytes() const {
  static const std::string empty;
  return isDone() ? body_ : empty;
}

namespace {

// An error response's body is kept for its text, up to this; the rest is not read.
constexpr std::size_t kMaxErrorBody = 64 * 1024;

using Clock = std::chrono::steady_clock;

struct BodyTarget {
  CURL* curl;
  std::string* body;
  const WebRequest::BodySink* sink;
  std::int64_t limit;         // -1: none
  std::int64_t received = 0;  // body bytes taken so far
  bool tooLarge = false;
  bool errorCut = false;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<BodyTarget*>(user);
  const size_t count = size * n;
  long code = 0;
  engine::curlApi().easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
  if (code >= 400) {
    if (t->body->size() + count > kMaxErrorBody) {
      t->errorCut = true;
      return 0;  // stops the transfer; the status is all that is needed
    }
    t->body->append(data, count);
    return count;
  }
  curl_off_t announced = -1;
  engine::curlApi().easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  if (t->limit >= 0 &&
      (announced > t->limit || t->received + static_cast<std::int64_t>(count) > t->limit)) {
    t->tooLarge = true;
    return 0;
  }
  t->received += static_cast<std::int64_t>(count);
  if (*t->sink) {
    try {
      return (*t->sink)(std::string_view(data, count), announced) ? count : 0;
    } catch (...) {
      return 0;  // nothing may unwind through the library
    }
  }
  t->body->append(data, count);
  return count;
}

struct ProgressTarget {
  std::atomic<std::uint64_t>* downloaded;
  std::atomic<std::uint64_t>* expected;
  std::atomic<bool>* abort;
  const TransferWorkers* workers;
  Clock::duration stallLimit;  // zero: no stall check
  Clock::time_point lastChange = Clock::now();
  curl_off_t lastNow = 0;
  bool stalled = false;
};

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<ProgressTarget*>(user);
  if (total > 0) t->expected->store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
  t->downloaded->store(static_cast<std::uint64_t>(now), std::memory_order_relaxed);
  if (t->abort->load() || t->workers->stopping()) return 1;
  if (t->stallLimit > Clock::duration::zero()) {
    // Measured before the new bytes count: curl may call only as bytes come, and a byte that
    // arrives after too long a silence must still end a dripping transfer.
    const auto at = Clock::now();
    if (at - t->lastChange > t->stallLimit) {
      t->stalled = true;
      return 1;
    }
    if (now != t->lastNow) {
      t->lastNow = now;
      t->lastChange = at;
    }
  }
  return 0;
}

}  // namespace

void WebRequest::work(std::shared_ptr<Shared> shared, void* handle) {
  if (isHttp(url_)) {
    CURL* curl = static_cast<CURL*>(handle);
    if (!curl) {
      result_ = Result::ConnectionError;
      error_ = "Cannot start request";
    } else {
      const auto stall = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
          stallTimeout_ > 0 && stallTimeout_ < 1e9 ? stallTimeout_ : 0));
      ProgressTarget target{&downloaded_, &expected_, &abort_, &TransferWorkers::instance(), stall};
      BodyTarget body{curl, &body_, &sink_, maxBody_};
      char errbuf[CURL_ERROR_SIZE] = {0};
      engine::curlApi().easy_setopt(curl, CURLOPT_URL, url_.c_str());
      engine::curlApi().easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
      engine::curlApi().easy_setopt(curl, CURLOPT_WRITEDATA, &body);
      engine::curlApi().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
      engine::curlApi().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
      engine::curlApi().easy_setopt(curl, CURLOPT_XFERINFODATA, &target);
      engine::curlApi().easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
      if (timeout_ > 0)
        engine::curlApi().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ * 1000));
      const CURLcode rc = engine::curlApi().easy_perform(curl);
      engine::curlApi().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code_);
      if (body.tooLarge) {
        body_ = {};
        result_ = Result::ConnectionError;
        tooLarge_ = true;
        error_ = "Response body exceeds " + std::to_string(maxBody_) + " bytes";
      } else if (target.stalled) {
        result_ = Result::ConnectionError;
        error_ = "Request timeout";
      } else if (rc == CURLE_OK || (body.errorCut && code_ >= 400)) {
        if (code_ >= 400) {
          result_ = Result::ProtocolError;
          error_ = "HTTP/1.1 " + std::to_string(code_) + " " + reasonPhrase(code_);
        } else {
          result_ = Result::Success;
        }
      } else {
        result_ = Result::ConnectionError;
        if (rc == CURLE_OPERATION_TIMEDOUT)
          error_ = "Request timeout";
        else if (rc == CURLE_ABORTED_BY_CALLBACK)
          error_ = "Request aborted";
        else
          error_ = TransferWorkers::errorText(rc, errbuf);
      }
    }
  } else {
    const std::string path = localPath(url_);
    if (auto data = readPackagedBlocking(path)) {
      body_ = std::move(*data);
      downloaded_.store(body_.size());
      code_ = 200;
      result_ = Result::Success;
      if (maxBody_ >= 0 && static_cast<std::int64_t>(body_.size()) > maxBody_) {
        body_ = {};
        result_ = Result::ConnectionError;
        tooLarge_ = true;
        error_ = "Response body exceeds " + std::to_string(maxBody_) + " bytes";
      } else if (sink_) {
        bool taken = false;
        try {
          taken = sink_(body_, static_cast<std::int64_t>(body_.size()));
        } catch (...) {
        }
        body_ = {};
        if (!taken) {
          result_ = Result::ConnectionError;
          error_ = "Request aborted";
        }
      }
    } else {
      result_ = Result::ConnectionError;
      error_ = "Cannot read file: " + path;
    }
    if (abort_.load()) {
      result_ = Result::ConnectionError;
      error_ = "Request aborted";
    }
  }
  // Runs on the main thread, where the request is also destroyed: no race on `owner`.
  auto complete = [shared, local = local_ != nullptr] {
    WebRequest* owner;
    {
      std::lock_guard lock(shared->mutex);
      owner = shared->owner;
    }
    if (!owner) return;
    if (local) owner->done_.store(true, std::memory_order_release);
    if (owner->onDone_) {
      auto fn = owner->onDone_;
      fn(*owner);
    }
  };
  // A local read (and, in deterministic runs, a transfer) is done only once the main thread
  // takes it, so that a deterministic run sees it in the same frame every time; otherwise a
  // transfer is done as soon as it ends.
  if (local_) {
    local_->finish(std::move(complete));
    return;
  }
  done_.store(true, std::memory_order_release);
  Engine::instance().post(std::move(complete));
}

std::optional<std::string> readPackagedBlocking(const std::string& pathOrUrl) {
  // Plain system calls: the module loader reads every packaged script through here.
  const std::string path = localPath(pathOrUrl);
  if (path.empty()) return std::nullopt;
  // Non-blocking, so that a pipe at the path is refused below instead of waiting for a writer;
  // reads of a regular file are not affected.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == out.size()) out.resize(out.size() + 4096);  // the file grew meanwhile
    ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(have);
  return out;
}

}  // namespace engine
