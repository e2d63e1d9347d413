// The records of every subsystem library this program links are there, although nothing
// refers to them, and they fit together the way the host needs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Subsystems.h"

namespace {

TEST(LinkedSubsystems, EveryLinkedLibraryBringsItsRecordAndTheyStart) {
  auto& set = Subsystems::linked();
  const auto& why = set.start();
  ASSERT_FALSE(why) << *why;
  for (const char* name :
       {"host", "http", "hotupdate", "map", "net", "pool_sound", "resource", "script_api", "util",
       "platform", "ads", "login", "store", "gamecenter", "push", "analytics"})
    EXPECT_NE(set.find(name), nullptr) << name;
}

// Socket delivery before "update_lua"; after it the advertising delivery (rank 100), then the
// callback queue; nothing after the frame yet.
TEST(LinkedSubsystems, TheFrameRunsTheStepsInTheirFixedOrder) {
  auto& set = Subsystems::linked();
  ASSERT_FALSE(set.start());
  EXPECT_EQ(set.frameOrder(FramePlace::BeforeScripts), std::vector<std::string>{"net"});
  EXPECT_EQ(set.frameOrder(FramePlace::AfterScripts), (std::vector<std::string>{"ads", "host"}));
  EXPECT_TRUE(set.frameOrder(FramePlace::AfterFrame).empty());
}

TEST(LinkedSubsystems, QuitAndRestartResetTheManagersInTheirFixedOrder) {
  auto& set = Subsystems::linked();
  ASSERT_FALSE(set.start());
  // Bundles (restart only), advertising manager, callback queue, update manager, socket bridge.
  EXPECT_EQ(set.resetOrder(false),
            (std::vector<std::string>{"ads", "host", "hotupdate", "net"}));
  EXPECT_EQ(set.resetOrder(true),
            (std::vector<std::string>{"resource", "ads", "host", "hotupdate", "net"}));
}

}  // namespace
