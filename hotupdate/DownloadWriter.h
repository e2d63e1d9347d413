#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace HotUpdate {

// Checks and writes downloaded files on a thread of its own, in the order they were handed
// over, so neither the transfer nor the frame waits for the digest and the disk. A file's
// bytes go to its scratch file as they arrive while its MD5 is computed, so its size never sets
// the memory: the writer holds at most a bound of bytes not yet written, and whoever hands more
// over waits.
//
//   auto file = writer.open("res/a.ab", md5);
//   file->append(chunk);  // on the transfer's thread, as the bytes arrive
//   writer.finish(file, [](DownloadWriter::Outcome o) { ... });  // in place, or why not
class DownloadWriter {
 public:
  enum class Outcome {
    Written,  // the digest matched (when one was given) and the file is in place
    Corrupt,  // the bytes do not have the expected digest; nothing was written
    Failed,   // the write failed (logged); the old file, if any, is untouched
  };
  using Done = std::function<void(Outcome)>;
  class Stream;

  static constexpr std::size_t kDefaultMaxPending = std::size_t{4} << 20;

  // `scratchDir`: where files are written before they are renamed into place (see AtomicFile).
  explicit DownloadWriter(std::string scratchDir, std::size_t maxPendingBytes = kDefaultMaxPending);
  // Finishes the job under way; what still waits is dropped (its `done` never runs, its file is
  // never put in place), and streams refuse further bytes.
  ~DownloadWriter();
  DownloadWriter(const DownloadWriter&) = delete;
  DownloadWriter& operator=(const DownloadWriter&) = delete;

  // Main thread. A file on its way in: `name` relative to the writable directory, put in place
  // only when its MD5 (lower-case hex) is `md5`. A stream let go without finish() leaves
  // nothing behind.
  std::shared_ptr<Stream> open(std::string name, std::string md5);
  // Main thread, once the stream's last piece was handed over. Waits until its pieces are
  // written, then checks the digest and puts the file in place (or not) on this thread: the
  // frame does not wait for a turn of the writer.
  Outcome finish(const std::shared_ptr<Stream>& stream);
  // Main thread. The same without waiting: `done` runs on the main thread, after the `done` of
  // everything handed over before (in deterministic runs at a set frame, as local work does:
  // see engine::LocalCompletion).
  void finish(const std::shared_ptr<Stream>& stream, Done done);
  // Main thread. The stream's transfer failed: nothing is put in place, and `done` runs with
  // Failed in turn, as finish(stream, done) would.
  void abandon(const std::shared_ptr<Stream>& stream, Done done);
  // Main thread. A whole file at once: open, append, finish(done).
  void write(std::string name, std::string md5, std::vector<std::uint8_t> bytes, Done done);
  // Main thread. Replaces `name` with `text`, after everything handed over before.
  void replace(std::string name, std::string text, Done done);

  // Blocks until everything handed over is written (its result may still wait to be run).
  void wait();
  // Bytes handed over and not yet written.
  std::size_t pendingBytes() const;

 private:
  struct State;
  struct Job;
  void add(Job job);
  void startThread();
  static void run(State& state);
  static Outcome perform(State& state, Job& job);
  static Outcome complete(State& state, Stream& stream);

  std::shared_ptr<State> state_;  // shared with the streams, which may outlive the writer
  std::thread thread_;            // started with the first file
};

class DownloadWriter::Stream : public std::enable_shared_from_this<Stream> {
 public:
  // Any one thread at a time (the transfer's). Hands a copy of `bytes` to the writer; waits
  // while the writer is more than its bound behind. False once the file has failed or the
  // writer has gone: nothing more is needed.
  bool append(std::string_view bytes);

  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

 private:
  friend class DownloadWriter;
  struct File;
  Stream(std::shared_ptr<State> state, std::string name, std::string md5);

  std::shared_ptr<State> state_;
  std::unique_ptr<File> file_;       // the writer thread's side
  std::atomic<bool> failed_{false};  // set by the writer thread, read by the transfer's
  std::size_t queued_ = 0;           // pieces handed over and not yet written (writer's lock)
};

}  // namespace HotUpdate
