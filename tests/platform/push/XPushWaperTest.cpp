/*
 * Checks that push calls from Lua reach the notification service with the right time, texts and
 * fixed settings, and that cancelling and clearing change the schedule. A RecordedNotifications
 * object stands in as the current service; it keeps the live schedule, while the trace keeps the
 * history of calls. The test therefore reads both, in the order schedule, cancel, clear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Time.h"
#include "platform/push/PushBindings.h"
#include "platform/push/RecordedNotifications.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using platform::push::LocalNotifications;
using platform::push::RecordedNotifications;

class XPushWaperTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    notifications = std::make_shared<RecordedNotifications>();
    // Installed before bootWith(), so that the script's calls land in the recorder.
    LocalNotifications::setCurrent(notifications);
  }
  void TearDown() override {
    LocalNotifications::setCurrent(nullptr);
    PlatformTest::TearDown();
  }
  std::shared_ptr<RecordedNotifications> notifications;
};

TEST_F(XPushWaperTest, NotificationsAreRecordedWithTheirFireTimeAndFixedSettings) {
  bootWith("");
  // Moves the clock on, so that a fire time computed without the current time would not match.
  for (int i = 0; i < 29; ++i) frame();
  const double now = engine::Time::time();
  // Delays are given in milliseconds but fire times are in seconds: 5000 becomes now + 5.0 and
  // 1000 becomes now + 1.0. The repeat interval stays in milliseconds.
  lua("XPushWaper.SendNotification(7, 5000, 'Energy', 'Your energy is full')\n"
      "XPushWaper.SendNotificationWithIcon(8, 0, 'Gift', 'Open it', 'icon_gift')\n"
      "XPushWaper.SendRepeatingNotification(9, 1000, 86400000, 'Daily', 'Come back')");
  auto once = traced("schedule");
  ASSERT_EQ(once.size(), 2u);
  EXPECT_EQ(once[0]["id"], 7);
  EXPECT_DOUBLE_EQ(once[0]["fireTime"].get<double>(), now + 5.0);
  EXPECT_EQ(once[0]["title"], "Energy");
  EXPECT_EQ(once[0]["message"], "Your energy is full");
  EXPECT_EQ(once[0]["bgColor"], nlohmann::json({0, 0, 0, 50}));
  EXPECT_EQ(once[0]["sound"], true);
  EXPECT_EQ(once[0]["vibrate"], true);
  EXPECT_EQ(once[0]["lights"], true);
  EXPECT_EQ(once[0]["bigIcon"], "");
  EXPECT_EQ(once[0]["channel"], "default");
  EXPECT_EQ(once[0]["actions"], nlohmann::json::array());
  EXPECT_FALSE(once[0].contains("repeatMs"));
  EXPECT_EQ(once[1]["bigIcon"], "icon_gift");
  auto repeating = traced("scheduleRepeating").at(0);
  EXPECT_EQ(repeating["repeatMs"], 86400000);
  EXPECT_DOUBLE_EQ(repeating["fireTime"].get<double>(), now + 1.0);

  // ID 70 was never scheduled; its cancel is still traced, with wasScheduled false, and removes
  // nothing. Three scheduled less one leaves two.
  lua("XPushWaper.cancelNotification(7) XPushWaper.cancelNotification(70)");
  EXPECT_EQ(notifications->scheduled().count(7), 0u);
  EXPECT_EQ(notifications->scheduled().size(), 2u);
  auto cancels = traced("cancel");
  EXPECT_EQ(cancels.at(0)["wasScheduled"], true);
  EXPECT_EQ(cancels.at(1)["wasScheduled"], false);
  lua("XPushWaper.clearAllNotifications2()");
  // clearAllNotifications2 leaves the schedule as it was, unlike clearAllNotifications below.
  EXPECT_EQ(notifications->scheduled().size(), 2u);
  lua("XPushWaper.clearAllNotifications()");
  EXPECT_TRUE(notifications->scheduled().empty());
  EXPECT_EQ(traced("clearAll").at(0)["cleared"], 2);
}

}  // namespace
