#pragma once

#include <cstdint>
#include <string>

// The scripts' local notifications: half-transparent black background, sound, vibration and
// lights on, the default sound, channel "default", no actions.
class XPushWaper {
 public:
  static void SendNotification(std::int32_t id, std::int32_t delayMs, const std::string& title,
                               const std::string& message);
  static void SendNotificationWithIcon(std::int32_t id, std::int32_t delayMs,
                                       const std::string& title, const std::string& message,
                                       const std::string& icon);
  static void SendRepeatingNotification(std::int32_t id, std::int32_t delayMs,
                                        std::int32_t timeoutMs, const std::string& title,
                                        const std::string& message);
  static void cancelNotification(std::int32_t id);
  static void clearAllNotifications();
  static void clearAllNotifications2() {}
};
