#include "hotupdate/DownloadWriter.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <variant>

#include "engine/LocalCompletion.h"
#include "engine/Log.h"
#include "hotupdate/AtomicFile.h"
#include "util/Md5Digest.h"

namespace HotUpdate {

struct DownloadWriter::Stream::File {
  std::string name;
  std::string md5;
  std::optional<AtomicFile> file;  // started with the first bytes
  Core::Util::Md5Digest digest;
};

namespace {

// A result on its way to the main thread. In deterministic runs it arrives at a set frame (see
// engine::LocalCompletion), which waits for the writer; one dropped unsent is no longer waited
// for.
struct Reply {
  DownloadWriter::Done done;
  std::shared_ptr<engine::LocalCompletion> completion;

  Reply() = default;
  explicit Reply(DownloadWriter::Done d) : done(std::move(d)) {
    if (done) completion = engine::LocalCompletion::expect();
  }
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&& other) noexcept {
    if (this != &other) {
      drop();
      done = std::move(other.done);
      completion = std::move(other.completion);
    }
    return *this;
  }
  ~Reply() { drop(); }

  void send(DownloadWriter::Outcome outcome) {
    if (!completion) return;
    auto c = std::move(completion);
    c->finish([done = std::move(done), outcome] { done(outcome); });
  }

 private:
  void drop() {
    if (completion) completion->cancel();
    completion.reset();
  }
};

}  // namespace

struct DownloadWriter::Job {
  struct Bytes {  // a piece of a stream
    std::shared_ptr<Stream> stream;
    std::vector<std::uint8_t> bytes;
  };
  struct Finish {
    std::shared_ptr<Stream> stream;
    Reply reply;
  };
  struct Replace {
    std::string name;
    std::string text;
    Reply reply;
  };
  std::variant<Bytes, Finish, Replace> what;

  // Must give the same value when the job is added and when it is done, or pendingBytes would
  // drift. A Finish counts as 0.
  std::size_t size() const {
    if (const auto* b = std::get_if<Bytes>(&what)) return b->bytes.size();
    if (const auto* r = std::get_if<Replace>(&what)) return r->text.size();
    return 0;
  }
};

struct DownloadWriter::State {
  State(std::string dir, std::size_t max) : scratchDir(std::move(dir)), maxPending(max) {}
  const std::string scratchDir;
  const std::size_t maxPending;
  std::mutex mutex;
  std::condition_variable arrived;  // a job was added, or stop
  std::condition_variable idle;     // the queue ran empty
  std::condition_variable room;     // pending bytes fell, or stop
  std::deque<Job> jobs;
  // Includes the piece being written: it falls only after that job is done.
  std::size_t pendingBytes = 0;
  // A job under way has already left the queue, so an empty queue alone does not mean idle.
  bool busy = false;
  bool stopping = false;
};

namespace {

using Outcome = DownloadWriter::Outcome;

}  // namespace

DownloadWriter::Stream::Stream(std::shared_ptr<State> state, std::string name, std::string md5)
    : state_(std::move(state)), file_(std::make_unique<File>()) {
  file_->name = std::move(name);
  file_->md5 = std::move(md5);
}

// Defined here because unique_ptr needs the complete File to destroy it.
DownloadWriter::Stream::~Stream() = default;

bool DownloadWriter::Stream::append(std::string_view bytes) {
  // Relaxed is enough: the flag only says to stop, and the bytes themselves pass through the
  // mutex.
  if (failed_.load(std::memory_order_relaxed)) return false;
  if (bytes.empty()) return true;
  // Copied before the lock is taken: the writer thread is not held up by it.
  Job job{Job::Bytes{shared_from_this(), std::vector<std::uint8_t>(bytes.begin(), bytes.end())}};
  State& s = *state_;
  {
    std::unique_lock lock(s.mutex);
    // One piece always gets in, however large: the bound holds back only what comes after it.
    s.room.wait(lock, [&] {
      // With a bound of 4 MiB and 3 MiB pending, a 2 MiB piece waits; a 5 MiB piece enters once
      // nothing is pending.
      return s.stopping || s.pendingBytes == 0 || s.pendingBytes + bytes.size() <= s.maxPending;
    });
    if (s.stopping) return false;
    s.pendingBytes += bytes.size();
    ++queued_;
    s.jobs.push_back(std::move(job));
  }
  s.arrived.notify_one();
  return true;
}

DownloadWriter::DownloadWriter(std::string scratchDir, std::size_t maxPendingBytes)
    : state_(std::make_shared<State>(std::move(scratchDir), maxPendingBytes)) {}

DownloadWriter::~DownloadWriter() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(state_->mutex);
    // Set under the lock, so a thread between testing its condition and going to sleep cannot miss
    // the notifications below.
    state_->stopping = true;
    dropped.swap(state_->jobs);
    state_->pendingBytes = 0;
  }
  state_->arrived.notify_all();
  state_->room.notify_all();
  if (thread_.joinable()) thread_.join();
  // Dropped here, outside the lock: a stream that goes with its last job removes its file.
  dropped.clear();
}

void DownloadWriter::startThread() {
  if (!thread_.joinable()) thread_ = std::thread([state = state_] { run(*state); });
}

std::shared_ptr<DownloadWriter::Stream> DownloadWriter::open(std::string name, std::string md5) {
  startThread();
  // The constructor is private, which rules out make_shared; shared ownership is required because
  // append() calls shared_from_this().
  return std::shared_ptr<Stream>(new Stream(state_, std::move(name), std::move(md5)));
}

DownloadWriter::Outcome DownloadWriter::finish(const std::shared_ptr<Stream>& stream) {
  {
    std::unique_lock lock(state_->mutex);
    // Looks at this stream's own count, so jobs of other streams still in the queue do not prolong
    // the wait.
    state_->room.wait(lock, [&] { return state_->stopping || stream->queued_ == 0; });
    if (state_->stopping) return Outcome::Failed;
  }
  // Nothing of this stream is queued or being written and no piece comes any more: it is this
  // thread's now. Files and replacements handed over before may still be on their way, which
  // changes nothing for this file; what is handed over after lands after it.
  try {
    return complete(*state_, *stream);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("cannot write a downloaded file: ") + e.what());
    return Outcome::Failed;
  }
}

void DownloadWriter::finish(const std::shared_ptr<Stream>& stream, Done done) {
  add({Job::Finish{stream, Reply(std::move(done))}});
}

void DownloadWriter::abandon(const std::shared_ptr<Stream>& stream, Done done) {
  stream->failed_.store(true, std::memory_order_relaxed);
  add({Job::Finish{stream, Reply(std::move(done))}});
}

void DownloadWriter::write(std::string name, std::string md5, std::vector<std::uint8_t> bytes,
                           Done done) {
  auto stream = open(std::move(name), std::move(md5));
  // Goes through add() rather than append(): the bytes are moved, not copied, and the calling
  // thread never waits for room. queued_ stays 0 for this piece.
  add({Job::Bytes{stream, std::move(bytes)}});
  finish(stream, std::move(done));
}

void DownloadWriter::replace(std::string name, std::string text, Done done) {
  add({Job::Replace{std::move(name), std::move(text), Reply(std::move(done))}});
}

void DownloadWriter::add(Job job) {
  startThread();
  {
    std::lock_guard lock(state_->mutex);
    // The job is dropped together with its callback, as the destructor does with those still
    // queued.
    if (state_->stopping) return;
    state_->pendingBytes += job.size();
    state_->jobs.push_back(std::move(job));
  }
  state_->arrived.notify_one();
}

std::size_t DownloadWriter::pendingBytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->pendingBytes;
}

void DownloadWriter::wait() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [this] { return state_->jobs.empty() && !state_->busy; });
}

DownloadWriter::Outcome DownloadWriter::perform(State& state, Job& job) {
  if (auto* b = std::get_if<Job::Bytes>(&job.what)) {
    Stream& stream = *b->stream;
    Stream::File& f = *stream.file_;
    if (stream.failed_.load(std::memory_order_relaxed)) return Outcome::Failed;
    if (!f.file) f.file.emplace(f.name, state.scratchDir);
    const std::string_view bytes(reinterpret_cast<const char*>(b->bytes.data()), b->bytes.size());
    f.digest.update(bytes);
    // A piece has no callback, so its outcome reaches nobody; the failure is kept in failed_ for
    // complete() to find.
    if (!f.file->write(bytes)) stream.failed_.store(true, std::memory_order_relaxed);
    return Outcome::Written;
  }
  if (auto* fin = std::get_if<Job::Finish>(&job.what)) return complete(state, *fin->stream);
  auto& r = std::get<Job::Replace>(job.what);
  return AtomicFile::replace(r.name, r.text, state.scratchDir) ? Outcome::Written : Outcome::Failed;
}

// Runs on the writer thread for a queued Finish, or on the caller's thread in the waiting
// finish(). Either way, every earlier piece has been handled first.
DownloadWriter::Outcome DownloadWriter::complete(State& state, Stream& stream) {
  Stream::File& f = *stream.file_;
  if (!f.file) f.file.emplace(f.name, state.scratchDir);  // an empty file
  if (stream.failed_.load(std::memory_order_relaxed) || !f.file->ok()) {
    stream.failed_.store(true, std::memory_order_relaxed);
    f.file.reset();
    return Outcome::Failed;
  }
  if (!f.md5.empty() && f.digest.hex() != f.md5) {
    f.file.reset();  // the scratch file goes with it
    return Outcome::Corrupt;
  }
  const bool committed = f.file->commit();
  f.file.reset();
  return committed ? Outcome::Written : Outcome::Failed;
}

void DownloadWriter::run(State& state) {
  std::unique_lock lock(state.mutex);
  for (;;) {
    state.arrived.wait(lock, [&] { return state.stopping || !state.jobs.empty(); });
    if (state.stopping) break;
    Job job = std::move(state.jobs.front());
    state.jobs.pop_front();
    state.busy = true;
    lock.unlock();
    Outcome outcome = Outcome::Failed;
    try {
      outcome = perform(state, job);
    } catch (const std::exception& e) {
      engine::Log::error(std::string("cannot write a downloaded file: ") + e.what());
      if (auto* b = std::get_if<Job::Bytes>(&job.what))
        b->stream->failed_.store(true, std::memory_order_relaxed);
    }
    const std::size_t size = job.size();
    Stream* piece = nullptr;
    if (auto* b = std::get_if<Job::Bytes>(&job.what)) piece = b->stream.get();
    if (auto* fin = std::get_if<Job::Finish>(&job.what))
      fin->reply.send(outcome);
    else if (auto* r = std::get_if<Job::Replace>(&job.what))
      r->reply.send(outcome);
    lock.lock();
    if (piece && piece->queued_ > 0) --piece->queued_;
    lock.unlock();
    job = Job{Job::Replace{}};  // not destroyed under the lock: a stream may go with it
    lock.lock();
    state.pendingBytes -= std::min(size, state.pendingBytes);
    state.busy = false;
    state.room.notify_all();
    if (state.jobs.empty()) state.idle.notify_all();
  }
  state.busy = false;
  state.idle.notify_all();
}

}  // namespace HotUpdate
