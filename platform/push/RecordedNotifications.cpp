/*
 * Stands in for the phone's notifications by keeping them in a map by id and tracing every send,
 * cancel and clear. The mutex guards only the map; trace records are written outside it, so the
 * lock is never held during a call into PlatformTrace.
 */
#include "platform/push/RecordedNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "platform/PlatformTrace.h"

namespace platform::push {

namespace {
constexpr const char* kSdk = "notifications";
}

// A notification of the same id replaces the earlier one, as on the phone.
void RecordedNotifications::send(const LocalNotification& n) {
  // Milliseconds become seconds on the game clock: a delay of 1500 sent at 10.0 gives 11.5. For a
  // repeating notification this is the first firing only.
  const double fireTime = engine::Time::time() + static_cast<double>(n.delayMs) / 1000.0;
  nlohmann::json line = {{"id", n.id},           {"delayMs", n.delayMs},     {"fireTime", fireTime},
                         {"title", n.title},     {"message", n.message},     {"bgColor", n.bgColor},
                         {"sound", n.sound},     {"vibrate", n.vibrate},     {"lights", n.lights},
                         {"bigIcon", n.bigIcon}, {"soundName", n.soundName}, {"channel", n.channel},
                         {"actions", n.actions}};
  if (n.repeatMs > 0) line["repeatMs"] = n.repeatMs;
  PlatformTrace::record(kSdk, n.repeatMs > 0 ? "scheduleRepeating" : "schedule", std::move(line));
  std::lock_guard lock(mutex_);
  scheduled_[n.id] = {n, fireTime};
}

void RecordedNotifications::cancel(std::int32_t id) {
  bool was;
  {
    std::lock_guard lock(mutex_);
    // erase returns the number removed, so an unknown id is traced with wasScheduled false.
    was = scheduled_.erase(id) > 0;
  }
  PlatformTrace::record(kSdk, "cancel", {{"id", id}, {"wasScheduled", was}});
}

void RecordedNotifications::clearAll() {
  std::size_t n;
  {
    std::lock_guard lock(mutex_);
    n = scheduled_.size();
    scheduled_.clear();
  }
  PlatformTrace::record(kSdk, "clearAll", {{"cleared", n}});
}

std::map<std::int32_t, RecordedNotifications::Scheduled> RecordedNotifications::scheduled() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so callers can walk it while others send or cancel.
  return scheduled_;
}

}  // namespace platform::push
