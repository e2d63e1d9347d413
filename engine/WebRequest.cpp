#include "engine/WebRequest.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"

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

void curlInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One connection and DNS cache for every request of the process, so successive requests to
// the same server reuse a kept-alive connection although each runs on its own thread.
class SharedConnections {
 public:
  static CURLSH* handle() {
    static SharedConnections shared;
    return shared.share_;
  }

 private:
  SharedConnections() {
    curlInit();
    share_ = curl_share_init();
    if (!share_) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedConnections*>(self)->mutexes_[data % kLocks].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedConnections*>(self)->mutexes_[data % kLocks].unlock();
  }
  static constexpr int kLocks = 8;
  std::mutex mutexes_[kLocks];
  CURLSH* share_ = nullptr;
};

}  // namespace

// Worker threads that outlive the requests, each with one curl handle reset between transfers:
// a thread and a handle per request cost more than a small file's transfer on loopback. A
// request finding no idle worker starts one, so transfers never wait behind each other.
class WebRequest::Pool {
 public:
  static Pool& instance() {
    // Never destroyed: idle workers may still wait on it while the process exits.
    static Pool* pool = new Pool;
    return *pool;
  }

  void submit(std::shared_ptr<Shared> job) {
    // On the caller's thread: the library's global state must be set up before any worker
    // and torn down at exit after them, which a detached worker cannot promise.
    curlInit();
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (idle_ > jobs_.size() - 1) {
      cv_.notify_one();
      return;
    }
    std::thread([this] { run(); }).detach();
  }

 private:
  void run() {
    CURL* curl = nullptr;
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      cv_.wait(lock, [this] { return !jobs_.empty(); });
      --idle_;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      WebRequest* owner = nullptr;
      {
        std::lock_guard jobLock(job->mutex);
        owner = job->owner;
        job->started = owner != nullptr;
      }
      if (owner) {
        if (isHttp(owner->url_)) {
          if (curl)
            curl_easy_reset(curl);
          else
            curl = curl_easy_init();
        }
        owner->work(job, curl);
        std::lock_guard jobLock(job->mutex);
        job->finished = true;
        job->finishedCv.notify_all();
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Shared>> jobs_;
  std::size_t idle_ = 0;
};

namespace {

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
}

void WebRequest::send(std::function<void(WebRequest&)> onDone) {
  if (shared_) return;
  onDone_ = std::move(onDone);
  shared_ = std::make_shared<Shared>();
  shared_->owner = this;
  Pool::instance().submit(shared_);
}

void WebRequest::abort() { abort_.store(true); }

WebRequest::Result WebRequest::result() const { return isDone() ? result_ : Result::InProgress; }

float WebRequest::progress() const {
  if (isDone()) return 1.0f;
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

struct BodyTarget {
  CURL* curl;
  std::string* body;
  const WebRequest::BodySink* sink;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<BodyTarget*>(user);
  const size_t count = size * n;
  if (*t->sink) {
    long code = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
    if (code < 400) {  // an error's body stays in bytes(), for its text
      curl_off_t announced = -1;
      curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      try {
        return (*t->sink)(std::string_view(data, count), announced) ? count : 0;
      } catch (...) {
        return 0;  // nothing may unwind through the library
      }
    }
  }
  t->body->append(data, count);
  return count;
}

struct ProgressTarget {
  std::atomic<std::uint64_t>* downloaded;
  std::atomic<std::uint64_t>* expected;
  std::atomic<bool>* abort;
};

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<ProgressTarget*>(user);
  if (total > 0) t->expected->store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
  t->downloaded->store(static_cast<std::uint64_t>(now), std::memory_order_relaxed);
  return t->abort->load() ? 1 : 0;
}

}  // namespace

void WebRequest::work(std::shared_ptr<Shared> shared, void* handle) {
  if (isHttp(url_)) {
    CURL* curl = static_cast<CURL*>(handle);
    if (!curl) {
      result_ = Result::ConnectionError;
      error_ = "Cannot start request";
    } else {
      ProgressTarget target{&downloaded_, &expected_, &abort_};
      BodyTarget body{curl, &body_, &sink_};
      char errbuf[CURL_ERROR_SIZE] = {0};
      curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
      curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
      curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &target);
      curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
      if (CURLSH* share = SharedConnections::handle()) curl_easy_setopt(curl, CURLOPT_SHARE, share);
      if (timeout_ > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ * 1000));
      const CURLcode rc = curl_easy_perform(curl);
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code_);
      if (rc == CURLE_OK) {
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
          error_ = errbuf[0] ? std::string(curl_easy_strerror(rc)) + ": " + errbuf
                             : std::string(curl_easy_strerror(rc));
      }
      // The handle stays with the worker for its next transfer; nothing may point here.
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
      curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
      curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    }
  } else {
    const std::string path = localPath(url_);
    if (auto data = readPackagedBlocking(path)) {
      body_ = std::move(*data);
      downloaded_.store(body_.size());
      code_ = 200;
      result_ = Result::Success;
      if (sink_) {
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
  done_.store(true, std::memory_order_release);
  Engine::instance().post([shared] {
    // Runs on the main thread, where the request is also destroyed: no race on `owner`.
    WebRequest* owner;
    {
      std::lock_guard lock(shared->mutex);
      owner = shared->owner;
    }
    if (owner && owner->onDone_) {
      auto fn = owner->onDone_;
      fn(*owner);
    }
  });
}

std::optional<std::string> readPackagedBlocking(const std::string& pathOrUrl) {
  // Plain system calls: the module loader reads every packaged script through here.
  const std::string path = localPath(pathOrUrl);
  if (path.empty()) return std::nullopt;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
