/*
 * Hands display lists from the main thread to worker threads that paint them and write PNG files.
 * The frame-end hook asks the schedule whether the frame is due; capture() then reads the scene
 * and queues the list, and work() takes it from the front. One mutex guards the queue, its byte
 * count, the closing flag, the written count and the failure. One condition variable announces
 * changes to both sides, so each change wakes all waiters.
 */
#include "snapshot/SnapshotRecorder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "snapshot/DisplayListPainter.h"
#include "snapshot/SceneCapture.h"

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace snapshot {

SnapshotRecorder::SnapshotRecorder(std::string directory, SnapshotSchedule schedule)
    : directory_(std::move(directory)), schedule_(std::move(schedule)) {}

SnapshotRecorder::~SnapshotRecorder() { stop(); }

bool SnapshotRecorder::start(std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (!std::filesystem::is_directory(directory_, ec)) {
    if (error) *error = "cannot create the directory " + directory_;
    return false;
  }
  // A second start() first drops the old hook and joins the old workers; this must come before
  // closing_ is cleared, or they would go back to waiting.
  stop();
  // hardware_concurrency() may return 0, so the floor of 2 guarantees one worker: 6 cores give 3
  // workers, 16 give kMaxWorkers.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const unsigned count = std::min(kMaxWorkers, cores / 2);
  {
    std::lock_guard lock(mutex_);
    closing_ = false;
  }
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
  hook_ = engine::Engine::instance().onFrameEnd([this] {
    const long long frame = engine::Time::frameCount();
    if (schedule_.due(frame)) capture(frame);
  });
  return true;
}

// Unhooking comes first so that no frame queues more work while the workers drain. A repeated call
// finds no hook and no workers and only looks for an unreported failure, so the destructor may
// follow an explicit stop().
void SnapshotRecorder::stop() {
  auto& engine = engine::Engine::instance();
  if (hook_ && engine.hasHook(hook_)) engine.removeHook(hook_);
  hook_ = 0;
  if (!workers_.empty()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
  }
  reportFailure();
}

std::string SnapshotRecorder::fileName(long long frame) {
  char name[48];
  std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
  return name;
}

std::optional<engine::Color> SnapshotRecorder::parseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0, 0, 0, 1};
  // Two digits per channel: "#FF8000" reads as 255, 128 and 0, giving 1.0, about 0.502 and 0.0,
  // while alpha keeps its default of 1.
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int v = 0;
    for (char h : text.substr(i, 2)) {
      const int d = std::isdigit(static_cast<unsigned char>(h)) ? h - '0'
                    : (h >= 'a' && h <= 'f')                    ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F')                    ? h - 'A' + 10
                                                                : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    channels[c] = float(v) / 255.0f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

void SnapshotRecorder::capture(long long frame) {
  reportFailure();
  if (failure()) return;
  DisplayList list = SceneCapture::capture(engine::Screen::width(), engine::Screen::height());
  list.background = background_;
  // Without workers nothing would empty the queue, and a later wait for room could block the main
  // thread for good.
  if (workers_.empty()) return;
  const std::size_t bytes = list.bytes();
  std::unique_lock lock(mutex_);
  // An empty queue takes any list, so one larger than the whole budget still gets drawn.
  changed_.wait(lock, [&] {
    return jobs_.empty() ||
           (jobs_.size() < kMaxWaiting && waitingBytes_ + bytes <= kMaxWaitingBytes) || failure_;
  });
  if (failure_) return;
  jobs_.push_back({frame, std::move(list), bytes});
  waitingBytes_ += bytes;
  lock.unlock();
  changed_.notify_all();
}

void SnapshotRecorder::work() {
#ifdef __linux__
  // Pictures yield to the frame loop when cores are short; the encoder's helper threads
  // inherit this. Failing to lower it changes nothing else.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kWorkerNice);
  (void)::pthread_setname_np(::pthread_self(), "lh-snapshot");  // as tools list threads
#endif
  DisplayListPainter painter;  // fonts and images belong to this thread
  std::optional<Picture> picture;
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !jobs_.empty() || closing_; });
    // closing_ alone does not end a worker; the queue must be empty too, so stop() drops no
    // waiting picture.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The budget covers waiting lists only; those being painted come on top, at most one per
    // worker.
    waitingBytes_ -= job.bytes;
    lock.unlock();
    changed_.notify_all();

    if (!picture || picture->width() != job.list.width || picture->height() != job.list.height)
      picture.emplace(job.list.width, job.list.height);
    painter.paint(job.list, *picture);
    std::string error;
    const std::string path = (std::filesystem::path(directory_) / fileName(job.frame)).string();
    const bool ok = picture->writePng(path, &error);

    lock.lock();
    if (ok) {
      ++written_;
    } else if (!failure_) {
      failure_ = "cannot write a snapshot: " + error;
      jobs_.clear();
      waitingBytes_ = 0;
    }
    lock.unlock();
    changed_.notify_all();
  }
}

void SnapshotRecorder::reportFailure() {
  if (reported_) return;
  if (auto why = failure()) {
    reported_ = true;
    engine::Log::error("snapshot: " + *why);
  }
}

int SnapshotRecorder::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::optional<std::string> SnapshotRecorder::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace snapshot
