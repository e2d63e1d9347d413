#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::push {

// One local notification as the app hands it to the phone.
struct LocalNotification {
  std::int32_t id = 0;
  std::int64_t delayMs = 0;
  std::int64_t repeatMs = 0;  // 0: once
  std::string title;
  std::string message;
  std::array<std::uint8_t, 4> bgColor{0, 0, 0, 50};
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
  std::string bigIcon;
  std::string soundName;  // empty: the default sound
  std::string channel = "default";
  std::vector<std::string> actions;
};

// The phone's local-notification facility. Called on the main thread.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void send(const LocalNotification& notification) = 0;
  virtual void cancel(std::int32_t id) = 0;
  virtual void clearAll() = 0;

  // The process-wide facility; safe from any thread.
  static std::shared_ptr<LocalNotifications> current();
  static std::shared_ptr<LocalNotifications> setCurrent(std::shared_ptr<LocalNotifications> n);
};

}  // namespace platform::push
