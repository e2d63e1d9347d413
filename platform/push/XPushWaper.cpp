/*
 * Builds notifications from the scripts' arguments and hands them to the process-wide facility. If
 * none is installed, the first call that needs one installs a RecordedNotifications, which later
 * calls then share, so a cancel finds what an earlier send scheduled.
 */
#include "platform/push/XPushWaper.h"

#include <memory>

#include "platform/push/RecordedNotifications.h"

using platform::push::LocalNotification;
using platform::push::LocalNotifications;

namespace {

std::shared_ptr<LocalNotifications> facility() {
  if (auto current = LocalNotifications::current()) return current;
  auto made = std::make_shared<platform::push::RecordedNotifications>();
  LocalNotifications::setCurrent(made);
  return made;
}

// Fills in only what the scripts supply; the other fields keep LocalNotification's defaults, among
// them repeatMs 0, which means once. The 32-bit delay widens to 64 bits without loss.
LocalNotification make(std::int32_t id, std::int32_t delayMs, const std::string& title,
                       const std::string& message) {
  LocalNotification n;
  n.id = id;
  n.delayMs = delayMs;
  n.title = title;
  n.message = message;
  return n;
}

}  // namespace

void XPushWaper::SendNotification(std::int32_t id, std::int32_t delayMs, const std::string& title,
                                  const std::string& message) {
  facility()->send(make(id, delayMs, title, message));
}

void XPushWaper::SendNotificationWithIcon(std::int32_t id, std::int32_t delayMs,
                                          const std::string& title, const std::string& message,
                                          const std::string& icon) {
  auto n = make(id, delayMs, title, message);
  n.bigIcon = icon;
  facility()->send(n);
}

void XPushWaper::SendRepeatingNotification(std::int32_t id, std::int32_t delayMs,
                                           std::int32_t timeoutMs, const std::string& title,
                                           const std::string& message) {
  auto n = make(id, delayMs, title, message);
  // The first firing still follows delayMs: with delayMs 1000 and timeoutMs 5000 it fires after 1
  // second, then every 5 seconds.
  n.repeatMs = timeoutMs;
  facility()->send(n);
}

void XPushWaper::cancelNotification(std::int32_t id) { facility()->cancel(id); }

void XPushWaper::clearAllNotifications() { facility()->clearAll(); }
