/*
 * Gives a worker and the main thread shared access to a record's body and response head: every
 * method here except the destructor holds the one mutex for a single read or change, so progress
 * can be read while bytes are still arriving.
 */
#include "http/RequestState.h"

#include "engine/WebRequest.h"

namespace XHttp {

RequestState::~RequestState() = default;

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
