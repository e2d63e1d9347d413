// A program whose records do not fit together: one of them needs a subsystem that is not
// linked. The boot stops before it makes a runtime, says why, and no frame step ever runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/SubsystemRecord.h"
#include "host/Subsystems.h"
#include "tests/boot/HostFixture.h"

namespace {

int orphanFrames = 0;
int orphanPublished = 0;

}  // namespace

LH_SUBSYSTEM(orphan) {
  SubsystemRecord r;
  r.needs = {"host", "absent"};
  r.publish = [](script::Runtime&) { ++orphanPublished; };
  r.frame = {{FramePlace::BeforeScripts, 900, [] { ++orphanFrames; }}};
  return r;
}

namespace hosttest {
namespace {

TEST_F(HostTest, AMissingNeedStopsTheBootWithTheReasonAndNoFrameStepRuns) {
  standardGame();
  lhtest::LogCapture log;
  boot();
  const std::string why =
      "the subsystems cannot start: subsystem \"orphan\" needs \"absent\", which is not linked "
      "into this program";
  auto m = main();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->bootFailure());
  EXPECT_EQ(*m->bootFailure(), why);
  // A refused set registers no component types either, so the update scene's objects come
  // up bare; the reason is what matters.
  const auto errors = log.texts(engine::LogLevel::Error);
  EXPECT_NE(std::find(errors.begin(), errors.end(), why), errors.end());
  EXPECT_FALSE(m->isStart);
  EXPECT_EQ(LuaEnvSingleton::current(), nullptr) << "no runtime is made for a refused set";

  frame();
  frame();
  EXPECT_EQ(orphanPublished, 0);
  EXPECT_EQ(orphanFrames, 0);
  EXPECT_FALSE(Subsystems::linked().started());
}

}  // namespace
}  // namespace hosttest
