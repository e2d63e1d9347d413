#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/push/LocalNotifications.h"

namespace platform::push {

// The notification facility of a desktop run: nothing is shown; each notification is kept
// (until cancelled or cleared) and written to the platform trace with its fire time on the
// game clock. It has no settings.
class RecordedNotifications : public LocalNotifications {
 public:
  struct Scheduled {
    LocalNotification notification;
    double fireTime = 0;  // game clock, seconds
  };

  void send(const LocalNotification& notification) override;
  void cancel(std::int32_t id) override;
  void clearAll() override;

  // What is scheduled now, by id.
  std::map<std::int32_t, Scheduled> scheduled() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::int32_t, Scheduled> scheduled_;
};

}  // namespace platform::push
