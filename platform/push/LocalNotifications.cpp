/*
 * Keeps the process-wide notification facility in one slot guarded by a mutex, null until
 * setCurrent installs one.
 */
#include "platform/push/LocalNotifications.h"

#include <mutex>
#include <utility>

namespace platform::push {

namespace {

std::mutex& slotMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<LocalNotifications>& slot() {
  static std::shared_ptr<LocalNotifications> s;
  return s;
}

}  // namespace

std::shared_ptr<LocalNotifications> LocalNotifications::current() {
  std::lock_guard lock(slotMutex());
  return slot();
}

std::shared_ptr<LocalNotifications> LocalNotifications::setCurrent(
    std::shared_ptr<LocalNotifications> n) {
  std::lock_guard lock(slotMutex());
  // The previous facility goes back to the caller, who then decides how long it lives.
  return std::exchange(slot(), std::move(n));
}

}  // namespace platform::push
