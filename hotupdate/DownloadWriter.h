#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace HotUpdate {

// Checks and writes downloaded files on a thread of its own, in the order they were handed
// over, so the next download is not held up by the digest and the disk. Each result comes back
// through the engine's posted work, on the main thread.
//
//   writer.write("res/a.ab", md5, std::move(body), [](DownloadWriter::Outcome o) { ... });
class DownloadWriter {
 public:
  enum class Outcome {
    Written,  // the digest matched (when one was given) and the file is in place
    Corrupt,  // the bytes do not have the expected digest; nothing was written
    Failed,   // the write failed (logged); the old file, if any, is untouched
  };
  using Done = std::function<void(Outcome)>;

  // `scratchDir`: where files are written before they are renamed into place (see AtomicFile).
  explicit DownloadWriter(std::string scratchDir);
  // Finishes the file being written; the files still waiting are dropped and their `done`
  // never runs.
  ~DownloadWriter();
  DownloadWriter(const DownloadWriter&) = delete;
  DownloadWriter& operator=(const DownloadWriter&) = delete;

  // Main thread. `name` relative to the writable directory; the bytes are written only when
  // their MD5 (lower-case hex) is `md5`.
  void write(std::string name, std::string md5, std::vector<std::uint8_t> bytes, Done done);
  // Main thread. Replaces `name` with `text`, after everything handed over before.
  void replace(std::string name, std::string text, Done done);

  // Blocks until everything handed over is written (its result may still wait to be run).
  void wait();
  // Bytes handed over and not yet written.
  std::size_t pendingBytes() const;

 private:
  struct Job {
    std::string name;
    std::optional<std::string> md5;
    std::variant<std::vector<std::uint8_t>, std::string> bytes;
    Done done;
  };
  void add(Job job);
  void run();
  Outcome perform(const Job& job) const;

  const std::string scratchDir_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::size_t pendingBytes_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // started with the first file
};

}  // namespace HotUpdate
