/*
 * Carries a request's outcome from the thread that filled the record to the main thread, and
 * guards the body and response head with one mutex so that progress can be read while a worker
 * appends.
 */
#include "http/RequestState.h"

#include "engine/LocalCompletion.h"
#include "engine/WebRequest.h"

namespace XHttp {

RequestState::~RequestState() = default;

bool RequestState::outcomeVisible() const { return !handover || handover->delivered(); }

void RequestState::markFinished() {
  // Stored before the hook can run, so a tick woken by it already sees the record finished.
  finish.store(true, std::memory_order_release);
  if (handover) {
    // The queue is woken when the hand-over's frame comes.
    handover->finish([] {
      if (auto hook = finishedHook().load(std::memory_order_acquire)) hook();
    });
    return;
  }
  // Without a hand-over the hook runs right here, on the caller's thread.
  if (auto hook = finishedHook().load(std::memory_order_acquire)) hook();
}

std::int64_t RequestState::bytesLength() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::int64_t>(bytes.size());
}

std::int64_t RequestState::responseContentLength() const {
  std::lock_guard lock(mutex_);
  return response ? response->contentLength : -1;
}

void RequestState::appendBytes(const std::uint8_t* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  bytes.insert(bytes.end(), data, data + size);
}

void RequestState::dropBytes() {
  std::lock_guard lock(mutex_);
  bytes = {};
}

void RequestState::setResponse(HttpResponse head) {
  std::lock_guard lock(mutex_);
  response = std::move(head);
}

}  // namespace XHttp
