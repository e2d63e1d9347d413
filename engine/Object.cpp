/*
 * Numbers every object, copies included, from one atomic counter that starts at 1, so construction
 * on several threads still gives distinct ids.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {

namespace {

int nextInstanceId() {
  static std::atomic<int> next{1};
  // Relaxed order is enough: the id must be unique, but it orders no other memory.
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Object::Object() : instanceId_(nextInstanceId()) {}

Object::Object(std::string name) : name_(std::move(name)), instanceId_(nextInstanceId()) {}

Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(), name_(other.name_), instanceId_(nextInstanceId()) {}

void destroy(const std::shared_ptr<Object>& object) {
  if (object) destroy(*object);
}

}  // namespace engine
