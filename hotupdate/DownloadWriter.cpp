#include "hotupdate/DownloadWriter.h"

#include <exception>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "hotupdate/AtomicFile.h"
#include "resource/Utils.h"

namespace HotUpdate {

namespace {

std::size_t sizeOf(const std::variant<std::vector<std::uint8_t>, std::string>& bytes) {
  return std::visit([](const auto& b) { return b.size(); }, bytes);
}

}  // namespace

DownloadWriter::DownloadWriter(std::string scratchDir) : scratchDir_(std::move(scratchDir)) {}

DownloadWriter::~DownloadWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const Job& job : jobs_) pendingBytes_ -= sizeOf(job.bytes);
    jobs_.clear();
  }
  arrived_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DownloadWriter::write(std::string name, std::string md5, std::vector<std::uint8_t> bytes,
                           Done done) {
  add({std::move(name), std::move(md5), std::move(bytes), std::move(done)});
}

void DownloadWriter::replace(std::string name, std::string text, Done done) {
  add({std::move(name), std::nullopt, std::move(text), std::move(done)});
}

void DownloadWriter::add(Job job) {
  {
    std::lock_guard lock(mutex_);
    pendingBytes_ += sizeOf(job.bytes);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  arrived_.notify_one();
}

std::size_t DownloadWriter::pendingBytes() const {
  std::lock_guard lock(mutex_);
  return pendingBytes_;
}

void DownloadWriter::wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

DownloadWriter::Outcome DownloadWriter::perform(const Job& job) const {
  const std::string_view view = std::visit(
      [](const auto& b) {
        return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
      },
      job.bytes);
  if (job.md5 && Core::Resource::Utils::Md5(view) != *job.md5) return Outcome::Corrupt;
  return AtomicFile::replace(job.name, view, scratchDir_) ? Outcome::Written : Outcome::Failed;
}

void DownloadWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    arrived_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) break;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    Outcome outcome = Outcome::Failed;
    try {
      outcome = perform(job);
    } catch (const std::exception& e) {
      engine::Log::error("cannot write " + job.name + ": " + e.what());
    }
    const std::size_t size = sizeOf(job.bytes);
    job.bytes = {};  // not held while the result waits for the main thread
    if (job.done)
      engine::Engine::instance().post([done = std::move(job.done), outcome] { done(outcome); });
    lock.lock();
    pendingBytes_ -= size;
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace HotUpdate
