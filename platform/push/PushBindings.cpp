/*
 * Publishes XPushWaper's static functions to the scripts under their C++ names, each with its help
 * text.
 */
#include "platform/push/PushBindings.h"

#include "platform/push/XPushWaper.h"
#include "script/Class.h"

void publishPush(script::Runtime& rt) {
  // Parameter names are listed in the order of the C++ parameters, so a changed signature needs
  // its list changed too. The timeoutMs of SendRepeatingNotification is the interval between
  // repeats, not a limit on waiting.
  script::Class<XPushWaper>(rt, "XPushWaper", "Local notifications.")
      .function(
          "SendNotification", &XPushWaper::SendNotification,
          {"One notification after delayMs milliseconds.", {"id", "delayMs", "title", "message"}})
      .function("SendNotificationWithIcon", &XPushWaper::SendNotificationWithIcon,
                {"The same with a big icon.", {"id", "delayMs", "title", "message", "icon"}})
      .function("SendRepeatingNotification", &XPushWaper::SendRepeatingNotification,
                {"First after delayMs, then every timeoutMs milliseconds.",
                 {"id", "delayMs", "timeoutMs", "title", "message"}})
      .function("cancelNotification", &XPushWaper::cancelNotification,
                {"Cancels the notification with that id.", {"id"}})
      .function("clearAllNotifications", &XPushWaper::clearAllNotifications,
                "Removes all of the app's notifications.")
      .function("clearAllNotifications2", &XPushWaper::clearAllNotifications2, "Does nothing.");
}
