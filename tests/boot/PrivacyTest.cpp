#include <gtest/gtest.h>

#include <filesystem>

#include "engine/SceneManager.h"
#include "boot/PrivacyMgr.h"
#include "tests/boot/HostFixture.h"

namespace {

using hosttest::HostTest;

class PrivacyTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    settings["privacyUrl"] = "https://example.org/privacy.html";
    standardGame();
  }
  // The run's way in: the launcher scene, which hands over to the update scene and its boot.
  void launch() {
    configure();
    ASSERT_TRUE(engine::SceneManager::loadScene(0));
    frame();
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "Update");
    frame();
    ASSERT_TRUE(main() && main()->isStart);
    gate = engine::findObjectOfType<PrivacyMgr>();
    ASSERT_TRUE(gate);
  }
  bool panelShown() const { return gate->panel.lock() && gate->panel.lock()->activeSelf(); }
  std::filesystem::path marker() const { return data.path() / ".privacy"; }

  std::shared_ptr<PrivacyMgr> gate;
};

TEST_F(PrivacyTest, FirstLaunchAsksAndAcceptingWritesExactlyOk) {
  lhtest::LogCapture log;
  launch();
  EXPECT_TRUE(log.has("隐私 CustomStart 1"));
  EXPECT_TRUE(log.has("隐私 CustomStart 3"));
  EXPECT_TRUE(log.has("隐私 CustomStart 4"));
  EXPECT_FALSE(log.has("隐私 CustomStart 2"));
  EXPECT_TRUE(panelShown());
  EXPECT_FALSE(std::filesystem::exists(marker()));

  // Both page buttons show the one policy address (on the desktop: a log line), once each
  // even when the gate is run a second time while the panel is up.
  gate->CustomStart();
  log.clear();
  ASSERT_TRUE(gate->xieyi_button.lock()->click());
  ASSERT_TRUE(gate->yinsi_button.lock()->click());
  int shown = 0;
  for (const auto& l : log.lines()) shown += l.text == "https://example.org/privacy.html";
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(panelShown());

  AppConst::isPrivacy = false;
  ASSERT_TRUE(gate->ok_button.lock()->click());
  EXPECT_EQ(lhtest::readFile(marker()), "ok");
  EXPECT_TRUE(AppConst::isPrivacy);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(engine::Engine::instance().quitRequested());
}

TEST_F(PrivacyTest, DecliningQuitsWithoutTheMarkerAndTheNextLaunchAsksAgain) {
  launch();
  ASSERT_TRUE(gate->no_button.lock()->click());
  EXPECT_FALSE(AppConst::isPrivacy);
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(engine::Engine::instance().quitRequested());
  EXPECT_FALSE(std::filesystem::exists(marker()));

  TearDown();
  SetUp();
  lhtest::LogCapture log;
  launch();
  EXPECT_TRUE(log.has("隐私 CustomStart 3"));
  EXPECT_TRUE(panelShown());
}

TEST_F(PrivacyTest, AcceptedBeforeShowsNothingAndEntersTheGame) {
  lhtest::writeFile(marker(), "ok");
  lhtest::LogCapture log;
  launch();
  EXPECT_TRUE(log.has("隐私 CustomStart 2"));
  EXPECT_FALSE(log.has("隐私 CustomStart 3"));
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(AppConst::isPrivacy);
  // Calling it again changes nothing either.
  AppConst::isPrivacy = false;
  gate->CustomStart();
  EXPECT_TRUE(AppConst::isPrivacy);
  EXPECT_FALSE(panelShown());
}

}  // namespace
