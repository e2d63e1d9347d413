/*
 * Checks the helpers of UtilsWaper and ScreenWaper: time stamps, battery level, text and
 * compression, colours, scene walks, debug lines and screen areas. Tests on UtilsWaperTest call
 * the C++ functions directly, while those on UtilsWaperScriptTest go through Lua and compare the
 * text a script returns. Engine, application configuration, AppConst and the recorded debug lines
 * are global state, so the fixture resets them around a test. Inputs such as the clock are passed
 * in or configured first, which lets the results be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/DebugDraw.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "host/AppConst.h"
#include "script_api/ScreenWaper.h"
#include "script_api/UtilsWaper.h"
#include "tests/script_api/ScriptWorldFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Color;

class UtilsWaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    AppConst::reset();
    // DebugLinesAreRecordedForTheirDuration counts lines exactly and indexes them from 0, so lines
    // left by an earlier test would break it.
    engine::DebugDraw::clear();
  }
  void TearDown() override {
    engine::Engine::reset();
    // The battery and screen tests overwrite the configuration and SetUp doesn't replace it, so it
    // is emptied here.
    engine::Application::configure(nlohmann::json::object());
    AppConst::reset();
  }
};

TEST_F(UtilsWaperTest, TimeStampsFromTheClock) {
  AppConst::launchTime = UtilsWaper::kTicksTo1970 + 5'000'000'000;
  // There are 10,000 ticks to a millisecond: 15,000,000 ticks give 1500, and 15,009,999 give
  // 1500.9999, cut to 1500 and not rounded up.
  EXPECT_EQ(UtilsWaper::launchTimeStampAt(AppConst::launchTime + 15'000'000), 1500);
  EXPECT_EQ(UtilsWaper::launchTimeStampAt(AppConst::launchTime + 15'009'999), 1500);
  // About 24.8 days of running wraps the 32-bit count.
  EXPECT_LT(UtilsWaper::launchTimeStampAt(AppConst::launchTime + 2'147'483'648LL * 10'000), 0);
  // Counted from 1970 and not from the launch: 10,000,000 ticks past kTicksTo1970 are 1000 ms. The
  // result is a whole number of milliseconds even where ticks are left over.
  EXPECT_EQ(UtilsWaper::currentTimeStampAt(UtilsWaper::kTicksTo1970 + 10'000'000), 1000.0);
  EXPECT_EQ(UtilsWaper::currentTimeStampAt(UtilsWaper::kTicksTo1970 + 10'009'999), 1000.0);
  EXPECT_GT(UtilsWaper::getCurrentTimeStamp(), 1.7e12);  // the real clock, after 2023
}

TEST_F(UtilsWaperTest, BatteryInWholePercent) {
  struct Case {
    double level;
    double percent;
  };
  // The fraction is cut, not rounded: 0.567 is 56.7 percent and gives 56. A level of -1 isn't
  // clamped to 0 but comes out as -100.
  for (const auto& c : std::vector<Case>{{0.567, 56}, {1, 100}, {0, 0}, {-1, -100}}) {
    engine::Application::configure({{"batteryLevel", c.level}});
    EXPECT_EQ(UtilsWaper::getBatteryLevel(), c.percent) << c.level;
  }
}

TEST_F(UtilsWaperTest, TextsBytesAndCompression) {
  EXPECT_EQ(UtilsWaper::GetStringByteLength(""), 0);
  // The length counts UTF-8 bytes, not characters: two characters of three bytes each.
  EXPECT_EQ(UtilsWaper::GetStringByteLength("中文"), 6);
  EXPECT_EQ(UtilsWaper::generateMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");

  // A run of one repeated byte is sure to shrink, so the size comparison below can't fail because
  // of the data.
  const std::vector<std::uint8_t> data(1000, 'x');
  auto packed = UtilsWaper::CompressGZib(data);
  ASSERT_TRUE(packed);
  EXPECT_LT(packed->size(), data.size());
  EXPECT_EQ(UtilsWaper::DecompressGZib(packed), data);
  EXPECT_FALSE(UtilsWaper::DecompressGZib(std::nullopt));

  lhtest::LogCapture log;
  EXPECT_FALSE(UtilsWaper::CompressGZib(std::nullopt));
  EXPECT_TRUE(log.has("compressZlib failed"));
  // Half a compressed stream ends before its data does; the result must be empty, not the part
  // unpacked so far.
  std::vector<std::uint8_t> broken = *packed;
  broken.resize(broken.size() / 2);
  EXPECT_FALSE(UtilsWaper::DecompressGZib(broken));
  EXPECT_TRUE(log.has("DecompressZlib failed"));

  UtilsWaper::CopyToSysBuffer(std::string("invite-42"));
  // No text leaves the clipboard as it was, so the earlier "invite-42" is still there.
  UtilsWaper::CopyToSysBuffer(std::nullopt);
  EXPECT_EQ(engine::Clipboard::text(), "invite-42");
}

TEST_F(UtilsWaperTest, HtmlColours) {
  struct Case {
    const char* text;
    Color want;
  };
  // Short forms double each digit, so the alpha "8" becomes 0x88, which is 136, while "80" in the
  // long form is 128. Without alpha digits the colour is opaque, and a name may be capitalised.
  for (const auto& c : std::vector<Case>{{"#FFFFFF", {1, 1, 1, 1}},
                                         {"#ff000080", {1, 0, 0, 128 / 255.0f}},
                                         {"#0F0", {0, 1, 0, 1}},
                                         {"#00f8", {0, 0, 1, 136 / 255.0f}},
                                         {"Orange", {1, 165 / 255.0f, 0, 1}}}) {
    const Color got = UtilsWaper::GetColorByHexCol(c.text);
    EXPECT_NEAR(got.r, c.want.r, 1e-6) << c.text;
    EXPECT_NEAR(got.g, c.want.g, 1e-6) << c.text;
    EXPECT_NEAR(got.b, c.want.b, 1e-6) << c.text;
    EXPECT_NEAR(got.a, c.want.a, 1e-6) << c.text;
  }
  lhtest::LogCapture log;
  // No leading #, five digits, digits that aren't hexadecimal, no text and an unknown name all
  // give the zero colour, whose alpha is 0 too.
  for (const char* bad : {"FFFFFF", "#FFFFF", "#GGGGGG", "", "rosy"})
    EXPECT_EQ(UtilsWaper::GetColorByHexCol(bad), (Color{0, 0, 0, 0})) << bad;
}

TEST_F(UtilsWaperTest, SceneTreeWalksActiveObjectsDepthFirst) {
  auto root = engine::GameObject::create("Root");
  auto a = engine::GameObject::create("A");
  a->transform().setParent(&root->transform());
  auto deep = engine::GameObject::create("Target");
  deep->transform().setParent(&a->transform());
  auto hidden = engine::GameObject::create("B");
  hidden->transform().setParent(&root->transform());
  auto hiddenTarget = engine::GameObject::create("Hidden");
  hiddenTarget->transform().setParent(&hidden->transform());
  hidden->setActive(false);
  // A direct child of Root with the same name as the deeper object under A: a search level by
  // level would return this one first.
  auto second = engine::GameObject::create("Target");
  second->transform().setParent(&root->transform());

  EXPECT_EQ(UtilsWaper::FindChildren(*root, "Root"), root);
  EXPECT_EQ(UtilsWaper::FindChildren(*root, "Target"), deep);  // depth first
  EXPECT_EQ(UtilsWaper::FindChildren(*root, "Hidden"), nullptr);
  EXPECT_EQ(UtilsWaper::FindChildren(*root, "target"), nullptr);

  UtilsWaper::setLayer(*root, 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(deep->layer(), 5);
  // B is switched off, so the walk stops there and Hidden below it keeps layer 0, though its own
  // switch is on.
  EXPECT_EQ(hiddenTarget->layer(), 0);
}

// The object passed is always walked, switched off or not; only its descendants are filtered.
class UtilsWaperScriptTest : public scriptapitest::ScriptWorldTest {};

// Shown is found and gets layer 5 although its parent is off, so the filter goes by a descendant's
// own switch and not by whether it is active in the scene. Off has its own switch off and is
// skipped.
TEST_F(UtilsWaperScriptTest, AnInactiveObjectIsStillWalkedItself) {
  EXPECT_EQ(eval(R"(
    local root = Engine.GameObject("Panel")
    local shown = Engine.GameObject("Shown")
    shown.transform:SetParent(root.transform)
    local off = Engine.GameObject("Off")
    off.transform:SetParent(root.transform)
    off:SetActive(false)
    root:SetActive(false)
    UtilsWaper.setLayer(root, 5)
    local found = UtilsWaper.FindChildren(root, "Panel")
    return table.concat({root.layer, shown.layer, off.layer, tostring(found == root),
                         tostring(UtilsWaper.FindChildren(root, "Shown") == shown),
                         tostring(UtilsWaper.FindChildren(root, "Off"))}, " "))"),
            "5 5 0 true true nil");
}

TEST_F(UtilsWaperScriptTest, PingServerTakesACallbackItNeverCalls) {
  eval(R"(
    called = false
    UtilsWaper.pingServer("10.0.0.1", function(text, n) called = true end)
    UtilsWaper.pingServer("10.0.0.1", nil))");
  // The frames give a postponed callback the chance to run; "called" is a Lua global, so the next
  // eval can still read it.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(eval("return tostring(called)"), "false");
}

TEST_F(UtilsWaperTest, DebugLinesAreRecordedForTheirDuration) {
  UtilsWaper::DrawLine(0, 0, 0, 1, 2, 3, {1, 0, 0, 1}, 0.5f);
  ASSERT_EQ(engine::DebugDraw::visible().size(), 1u);
  EXPECT_EQ(engine::DebugDraw::visible()[0].end, engine::Vector3(1, 2, 3));
  UtilsWaper::DrawCircle({1, 2, 3}, 2, {0, 1, 0, 1}, 0);
  const auto& lines = engine::DebugDraw::drawn();
  // Points at 0, 0.01, ... while below 2 pi: 629 points, 628 segments; open by a fraction.
  ASSERT_EQ(lines.size(), 1u + 628u);
  // The circle starts at angle 0, which is the centre (1, 2, 3) plus the radius 2 along x. Index 0
  // still holds the line drawn before it.
  EXPECT_EQ(lines[1].start, engine::Vector3(3, 2, 3));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_FLOAT_EQ(lines[i].end.y, 2);
    EXPECT_NEAR(std::hypot(lines[i].end.x - 1, lines[i].end.z - 3), 2, 1e-4);
  }
  // The last point is at angle 6.28, about 0.0032 short of a full turn; at radius 2 this leaves a
  // gap of about 0.0064.
  EXPECT_GT(glm::distance(lines.back().end, lines[1].start), 0.001f);
  // Twenty steps of 1/30 s make about 0.67 s, past the 0.5 s of the first line.
  for (int i = 0; i < 20; ++i) engine::Engine::instance().step(1.0 / 30);
  EXPECT_TRUE(engine::DebugDraw::visible().empty());
}

TEST_F(UtilsWaperTest, ScreenAreas) {
  engine::Application::configure(
      {{"screenWidth", 2400}, {"screenHeight", 1080}, {"safeArea", {80, 0, 2240, 1080}}});
  EXPECT_EQ(ScreenWaper::getWindowArea(), (engine::Rect{0, 0, 2400, 1080}));
  EXPECT_EQ(ScreenWaper::getScreenArea(), (engine::Rect{0, 0, 2400, 1080}));
  // The safe area is x, y, width and height: 80 + 2240 = 2320, which leaves 80 pixels free on
  // either side of the 2400.
  EXPECT_EQ(ScreenWaper::getSafeArea(), (engine::Rect{80, 0, 2240, 1080}));
  EXPECT_EQ(ScreenWaper::GetKeyBoardRect(), engine::Vector2(0, 0));
}

}  // namespace
