/*
 * Keeps one process-wide shared pointer behind a mutex that both the read and the swap take.
 * Callers get their own reference, so an activity replaced meanwhile stays alive for whoever still
 * holds it.
 */
#include "platform/Activity.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex& slotMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<Activity>& slot() {
  static std::shared_ptr<Activity> s;
  return s;
}

}  // namespace

std::shared_ptr<Activity> Activity::current() {
  std::lock_guard lock(slotMutex());
  return slot();
}

std::shared_ptr<Activity> Activity::setCurrent(std::shared_ptr<Activity> activity) {
  std::lock_guard lock(slotMutex());
  return std::exchange(slot(), std::move(activity));
}

}  // namespace platform
