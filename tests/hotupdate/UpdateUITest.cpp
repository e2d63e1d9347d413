/*
 * Drives the update screen through its two handlers, onProgress and onComplete, and checks what a
 * player would see: texts, bar, percentage and dialogs. The fixture builds the screen from JSON
 * with its component disabled, so Awake runs but Start and the real update do not, and a test
 * feeds in the reports itself. Only the language test lets Start run, against an address where
 * nothing listens. Opened addresses and scene loads are recorded in the fixture, which is how the
 * dialog tests tell a store link from a reload. Other tests call the text tables, the bar rule and
 * the progress line directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "boot/CsMain.h"
#include "boot/CsStart.h"
#include "boot/DefaultScenes.h"
#include "boot/PrivacyMgr.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "host/AppConst.h"
#include "host/LuaEnvSingleton.h"
#include "hotupdate/UpdateTexts.h"
#include "hotupdate/UpdateUI.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "resource/FileUtil.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

namespace {

using HotUpdate::PROGRESS_TAG;
using HotUpdate::UpdateMgr;
using HotUpdate::UpdateTexts;
using HotUpdate::UpdateUI;
using Payload = UpdateMgr::ProgressPayload;
using engine::SystemLanguage;

// The screen's objects; `enabled` false keeps start (and with it the real update run) from
// running, so a test can drive the two handlers itself.
std::string screenScene(bool enabled) {
  // The references are paths from the root object, so renaming a child means changing its path
  // too. Several starting values are deliberately wrong for a fresh screen: "scene text", "x", a
  // bar at 0.7 and a visible alert let a test see that Awake clears them. Version starts inactive
  // so that Start can be seen to show it.
  nlohmann::json scene = nlohmann::json::parse(R"({"name": "Update", "objects": [
    {"name": "Screen", "components": [{"type": "UpdateUI", "fields": {
        "bar": {"$ref": "Screen/Bar"}, "loadingInfo": {"$ref": "Screen/Info"},
        "versionText": {"$ref": "Screen/Version"}, "alertGO": {"$ref": "Screen/Alert"},
        "alert_content": {"$ref": "Screen/Alert/Content"},
        "alert_button": {"$ref": "Screen/Alert/Button"}, "detail": {"$ref": "Screen/Detail"},
        "processText": {"$ref": "Screen/Bar/Percent"}, "otherGo": {"$ref": "Screen/Other"},
        "loadingBarGo": {"$ref": "Screen/Bar"}}}],
     "children": [
      {"name": "Info", "components": [{"type": "Text", "fields": {"text": "scene text"}}]},
      {"name": "Bar", "components": [{"type": "Slider", "fields": {"value": 0.7}}],
       "children": [{"name": "Percent", "components": [{"type": "Text"}]}]},
      {"name": "Detail", "components": [{"type": "Text", "fields": {"text": "x"}}]},
      {"name": "Version", "active": false, "components": [{"type": "Text"}]},
      {"name": "Other"},
      {"name": "Alert", "children": [
        {"name": "Content", "components": [{"type": "Text"}]},
        {"name": "Button", "components": [{"type": "Button"}]}]}]}]})");
  // The path relies on position: UpdateUI must stay the first component of the first object.
  scene["objects"][0]["components"][0]["enabled"] = enabled;
  return scene.dump();
}

class UpdateUITest : public ::testing::Test {
 protected:
  void SetUp() override { fresh("English"); }

  void TearDown() override {
    LuaEnvSingleton::destroyEnv();
    // existing() may return nothing, and a test that never started an update has no run to clear.
    // The run is cleared while the engine it was started on is still there.
    if (auto mgr = UpdateMgr::existing()) mgr->clearInfo();
    engine::Engine::reset();
    platform::Activity::setCurrent(nullptr);
    AppConst::reset();
    Core::Resource::FileUtil::SetReadOnlyDirectory("");
    Core::Resource::FileUtil::SetWriteDirectory("");
    UpdateUI::urlOpener() = previousOpener_;
  }

  // Builds the whole environment anew for one system language. SetUp calls it once, and the
  // language test again for each case; the temporary directories and their files outlive it.
  void fresh(const std::string& systemLanguage) {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Application::configure({{"version", "1.2.3"}, {"systemLanguage", systemLanguage}},
                                   {data.path().string(), app.path().string()});
    platform::Activity::setCurrent(
        std::make_shared<platform::DesktopActivity>(nlohmann::json{{"bundleVersionCode", "45"}}));
    AppConst::reset();
    // Loopback, nothing listening: the run stays in its manifest retries.
    AppConst::UpdateResUrl = AppConst::UpdateResUrl_mvd = "http://127.0.0.1:1/";
    Core::Resource::FileUtil::SetReadOnlyDirectory(app.root());
    Core::Resource::FileUtil::SetWriteDirectory(data.root());
    // The scene JSON names the component by type, so the type has to be registered before a scene
    // is loaded.
    UpdateUI::registerType();
    previousOpener_ = UpdateUI::urlOpener();
    // Addresses are recorded instead of opened, so clicking a dialog in a test starts no browser.
    UpdateUI::urlOpener() = [this](const std::string& url) { opened.push_back(url); };
    // Two entries make index 1 valid; the scene itself is the built-in one that load() registers
    // for that index.
    engine::SceneManager::setBuildList({"", ""});
    // Counts the test's own loads as well as those the screen asks for, so a single reload after
    // load() gives 2.
    engine::SceneManager::setSceneLoadedCallback([this](engine::Scene&) { ++loads; });
  }

  // Loads the screen as the update scene; the handlers are driven by hand unless `running`.
  std::shared_ptr<UpdateUI> load(bool running = false) {
    // The registered scene also serves the reloads a dialog button causes, so those bring back a
    // screen with the same enabled setting.
    engine::SceneManager::registerBuiltinScene(1, screenScene(running));
    // EXPECT is used because ASSERT returns without a value and cannot appear in a function that
    // returns one.
    EXPECT_TRUE(engine::SceneManager::loadScene(1));
    auto screen = engine::GameObject::find("Screen");
    if (!screen) return nullptr;
    auto ui = screen->getComponent<UpdateUI>();
    // With Start disabled nothing chooses a language, so the handlers get the English texts here.
    if (ui && !running) ui->languageDic = UpdateTexts::dictionary(1, SystemLanguage::English);
    return ui;
  }

  static std::string text(const std::weak_ptr<engine::Text>& t) {
    auto l = t.lock();
    return l ? l->text : "<none>";
  }
  // Looks at the object's own flag, not at its parents', and counts a destroyed object as hidden.
  static bool shown(const std::weak_ptr<engine::GameObject>& go) {
    auto g = go.lock();
    return g && g->activeSelf();
  }
  static bool pumpUntil(const std::function<bool()>& done) {
    return lhtest::pumpUntil(done, 1.0 / 100);
  }

  lhtest::TempDir app;
  lhtest::TempDir data;
  std::vector<std::string> opened;
  int loads = 0;

 private:
  UpdateUI::UrlOpener previousOpener_;
};

TEST_F(UpdateUITest, AwakeClearsTheScreen) {
  auto ui = load();
  ASSERT_TRUE(ui);
  EXPECT_EQ(text(ui->loadingInfo), "");
  EXPECT_EQ(text(ui->detail), "");
  EXPECT_EQ(text(ui->processText), "");
  EXPECT_FLOAT_EQ(ui->bar.lock()->value(), 0);
  EXPECT_FALSE(shown(ui->alertGO));
  EXPECT_FALSE(shown(ui->otherGo));
  EXPECT_FALSE(shown(ui->loadingBarGo));
}

// The language comes from ".language" when it holds a whole number, else from the system.
TEST_F(UpdateUITest, StartPicksTheLanguageShowsTheVersionAndRunsTheUpdate) {
  struct Case {
    const char* system;
    const char* file;  // null: no ".language"
    const char* checking;
  };
  // A whole number in the file beats the system language even when no texts belong to it: "99"
  // gives English, not Traditional Chinese. "abc" is no number, so the system decides, while the
  // blanks around " 4\n" do no harm and it selects Japanese. "0" hands the choice back to the
  // system, and Hindi, having no texts, falls to English.
  const std::vector<Case> cases = {
      {"ChineseTraditional", nullptr, "正在確認遊戲版本..."},
      {"ChineseTraditional", "1", "Checking game version"},
      {"ChineseTraditional", "99", "Checking game version"},
      {"ChineseTraditional", "abc", "正在確認遊戲版本..."},
      {"ChineseTraditional", " 4\n", "ゲームバージョンを確認中"},
      {"Malay", nullptr, "Checking game version"},
      {"Malay", "19", "Menyemak versi permainan"},
      {"Chinese", nullptr, "检查版本中..."},
      {"Hindi", "0", "Checking game version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " / " + (c.file ? c.file : "(none)"));
    fresh(c.system);
    // The data directory is shared by all cases, so the previous case's file has to go before one
    // that expects none.
    std::filesystem::remove(data.path() / ".language");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // screen starts.
    if (c.file) std::ofstream(data.path() / ".language") << c.file;
    // Capturing begins before the load, since the expected lines are logged as the screen starts.
    lhtest::LogCapture log;
    auto ui = load(true);
    ASSERT_TRUE(ui);
    // Awake leaves this text empty, so the first text to appear is the version check's, and it
    // stays while the manifest is retried.
    ASSERT_TRUE(pumpUntil([&] { return !text(ui->loadingInfo).empty(); }));
    EXPECT_EQ(text(ui->loadingInfo), c.checking);
    EXPECT_EQ(text(ui->versionText), "V 1.2.3.45");
    EXPECT_TRUE(ui->versionText.lock()->gameObject()->activeSelf());
    EXPECT_TRUE(UpdateMgr::Instance()->running());
    // The file's text is logged as read, so the case " 4\n" is expected with its space and line
    // break.
    if (c.file) {
      EXPECT_TRUE(log.has(std::string("语言.：") + c.file + " - String"));
    }
    EXPECT_TRUE(log.has("kaishiregengl....................."));
    // The run is still retrying at this point; it is cleared before the next case resets the
    // engine under it.
    UpdateMgr::Instance()->clearInfo();
  }
}

TEST_F(UpdateUITest, TextsPerLanguageAreExact) {
  struct Case {
    std::int32_t index;
    SystemLanguage system;
    const char* key;
    const char* text;
  };
  // An index from 1 to 20 decides alone: 1 with a Chinese system is English. 0 follows the system
  // language, and a value outside the range, such as 21 or -1, gives English even on a Japanese
  // system.
  const std::vector<Case> cases = {
      {1, SystemLanguage::Chinese, "whz", "Maintenance break. Please wait..."},
      {2, SystemLanguage::English, "gxwc", "更新完成，启动游戏中"},
      {3, SystemLanguage::English, "djtz", "請點擊下載最新版本"},
      {6, SystemLanguage::English, "zbgx", "Prepárese para actualizar..."},
      {7, SystemLanguage::English, "zbgx", "Prepárate para actualizar..."},
      {7, SystemLanguage::English, "zzcsh", "Iniciando…"},
      {8, SystemLanguage::English, "jcbb", "ﺔﺒﻌﻠﻟﺍ ﺭﺍﺪﺻﺇ ﺺﺤﻓ"},
      {9, SystemLanguage::English, "djtz", "Toque para descarregar a versão mais recente"},
      {10, SystemLanguage::English, "djtz", "Toque para baixar a versão mais recente"},
      {13, SystemLanguage::English, "zzcsh", "Spiel wird gestartet…"},
      {16, SystemLanguage::English, "ksgx", "Обновление…"},
      {20, SystemLanguage::English, "djtz", "Tapnij aby ściągnąć najnowszą wersję"},
      {0, SystemLanguage::Spanish, "zbgx", "Prepárese para actualizar..."},
      {0, SystemLanguage::Portuguese, "djtz", "Toque para descarregar a versão mais recente"},
      {0, SystemLanguage::ChineseSimplified, "jcwl", "请检查网络连接"},
      {0, SystemLanguage::Arabic, "ksgx", "...ﺚﻳﺪﺤﺘﻟﺍ ٍﺭﺎﺟ"},
      {0, SystemLanguage::Malay, "jcbb", "Checking game version"},
      {0, SystemLanguage::Unknown, "jcbb", "Checking game version"},
      {21, SystemLanguage::Japanese, "jcbb", "Checking game version"},
      {-1, SystemLanguage::Japanese, "jcbb", "Checking game version"},
  };
  for (const auto& c : cases) {
    const auto dic = UpdateTexts::dictionary(c.index, c.system);
    // Checked first because at() throws for a missing key.
    ASSERT_EQ(dic.count(c.key), 1u);
    EXPECT_EQ(dic.at(c.key), c.text) << c.index << " " << engine::systemLanguageName(c.system);
  }
  // Every language defines all nine texts, none empty.
  for (std::int32_t i = 1; i <= 20; ++i)
    for (const auto& t : UpdateTexts::texts(i, SystemLanguage::English))
      EXPECT_FALSE(t.empty()) << i;
  // The system languages that have texts of their own, and where they lead.
  const std::vector<std::pair<SystemLanguage, std::int32_t>> systems = {
      {SystemLanguage::English, 1},
      {SystemLanguage::Chinese, 2},
      {SystemLanguage::ChineseSimplified, 2},
      {SystemLanguage::ChineseTraditional, 3},
      {SystemLanguage::Japanese, 4},
      {SystemLanguage::Korean, 5},
      {SystemLanguage::Spanish, 6},
      {SystemLanguage::Arabic, 8},
      {SystemLanguage::Portuguese, 9},
      {SystemLanguage::Turkish, 11},
      {SystemLanguage::Vietnamese, 12},
      {SystemLanguage::German, 13},
      {SystemLanguage::Thai, 14},
      {SystemLanguage::French, 15},
      {SystemLanguage::Russian, 16},
      {SystemLanguage::Italian, 17},
      {SystemLanguage::Indonesian, 18},
      {SystemLanguage::Polish, 20},
      {SystemLanguage::Malay, 1},
      {SystemLanguage::Dutch, 1},
  };
  // None of these languages leads to 7, 10 or 19, although those have texts. Malay goes to 1 and
  // not to 19, so its own texts are reached through an explicit index, as with "19" in the start
  // test.
  for (const auto& [language, index] : systems)
    EXPECT_EQ(UpdateTexts::indexForSystemLanguage(language), index)
        << engine::systemLanguageName(language);
}

TEST_F(UpdateUITest, BarRuleThresholds) {
  // visiSize is in MiB and totalSize in bytes. The bar shows when either limit is exceeded, not
  // when it is merely met, so a limit of 0 is passed by the first byte or the first file.
  struct Case {
    std::int32_t visiSize, visiNum;
    std::int64_t totalNum, totalSize;
    bool shows;
  };
  const std::vector<Case> cases = {
      {1, 15, 10, 800 * 1024, false},  // small update: no bar
      {1, 15, 15, 1048576, false},     // both exactly at the limits
      {1, 15, 16, 0, true},            // one file too many
      {1, 15, 1, 1048577, true},       // one byte too many
      {0, 15, 1, 1, true},
      {5, 0, 1, 1, true},
      // Sizes compare as 32-bit floats: one byte past 16 MiB rounds back to 16 MiB.
      {16, 100, 1, 16777217, false},
      {16, 100, 1, 16777218, true},
  };
  for (const auto& c : cases) {
    // The rule reads its limits from these globals; TearDown puts them back through
    // AppConst::reset().
    AppConst::mvd_visiSize = c.visiSize;
    AppConst::mvd_visiNum = c.visiNum;
    EXPECT_EQ(UpdateUI::barRule(c.totalNum, c.totalSize), c.shows)
        << c.visiSize << "MiB/" << c.visiNum << " vs " << c.totalNum << " files, " << c.totalSize;
  }
}

TEST_F(UpdateUITest, SmallUpdateShowsNoBarNoPercentAndNoProgressLine) {
  auto ui = load();
  ASSERT_TRUE(ui);
  ui->onProgress(PROGRESS_TAG::CheckVersioning, std::nullopt);
  EXPECT_EQ(text(ui->loadingInfo), "Checking game version");
  ui->onProgress(PROGRESS_TAG::UpdateListing, std::nullopt);
  // Ten files of 80 KiB come to 819200 bytes, below the 1 MiB and 15 files in force after a reset.
  // Counts and bytes are reported in turn, as both could switch the bar on.
  for (std::int64_t done = 0; done <= 10; ++done) {
    ui->onProgress(PROGRESS_TAG::UpdateListing, Payload{{done, 10}});
    ui->onProgress(PROGRESS_TAG::UpdatePregress, Payload{{done * 80 * 1024, 800 * 1024}});
  }
  // The text of the bare UpdateListing report remains, because a small update never replaces it
  // with a progress line.
  EXPECT_EQ(text(ui->loadingInfo), "Prepare to update...");
  EXPECT_EQ(text(ui->processText), "");
  EXPECT_FLOAT_EQ(ui->bar.lock()->value(), 0);
  EXPECT_FALSE(shown(ui->loadingBarGo));
  // The figures are stored even though nothing is drawn from them, since the bar rule needs them
  // on later reports.
  EXPECT_EQ(ui->totoal_num, 10);
  EXPECT_EQ(ui->curent_size, 800 * 1024);
}

TEST_F(UpdateUITest, LargeUpdateShowsTheBarAndTheProgressLine) {
  auto ui = load();
  ASSERT_TRUE(ui);
  ui->onProgress(PROGRESS_TAG::UpdateListing, std::nullopt);
  // 16 files exceed the limit of 15, so the count alone brings up the bar while both sizes are
  // still 0.
  ui->onProgress(PROGRESS_TAG::UpdateListing, Payload{{0, 16}});
  EXPECT_TRUE(shown(ui->loadingBarGo));
  EXPECT_EQ(text(ui->loadingInfo), "Updating...0.00M／0.00M (0/16)");
  EXPECT_EQ(text(ui->processText), "");  // no byte count yet

  // 1.5 of 12 MiB is 0.125: the bar takes the exact fraction, the label only the whole percent,
  // 12.
  ui->onProgress(PROGRESS_TAG::UpdatePregress, Payload{{1572864, 12582912}});
  EXPECT_FLOAT_EQ(ui->bar.lock()->value(), 0.125f);
  EXPECT_EQ(text(ui->processText), "12%");
  EXPECT_EQ(text(ui->loadingInfo), "Updating...1.50M／12.00M (0/16)");

  // Each kind of report renews its own half of the line and keeps the other: the file count moves
  // to 3 while the sizes stay at 1.50 and 12.00.
  ui->onProgress(PROGRESS_TAG::UpdateListing, Payload{{3, 16}});
  EXPECT_EQ(text(ui->loadingInfo), "Updating...1.50M／12.00M (3/16)");
  ui->onProgress(PROGRESS_TAG::UpdatePregress, Payload{{12582912, 12582912}});
  EXPECT_EQ(text(ui->processText), "100%");
  EXPECT_FLOAT_EQ(ui->bar.lock()->value(), 1);

  // Sixteen empty files: nothing to divide by, the bar stays empty.
  ui->onProgress(PROGRESS_TAG::UpdatePregress, Payload{{0, 0}});
  // With a total of 0 the fraction is taken as 0, so neither the label nor the bar gets the result
  // of 0/0.
  EXPECT_EQ(text(ui->processText), "0%");
  EXPECT_FLOAT_EQ(ui->bar.lock()->value(), 0);
}

// "#0.00" rounds a half away from zero; the figures are exact quotients of the byte counts,
// so a binary midpoint such as 0.125 MiB must not round to even.
TEST(UpdateUIProgressLine, FiguresRoundHalvesAwayFromZero) {
  struct Case {
    std::int64_t bytes;
    const char* shown;
  };
  constexpr std::int64_t MiB = 1048576;
  // MiB / 200 is an integer division and gives 5242 bytes, just under 0.005 MiB; one byte more is
  // just over it, so the two cases sit on either side of the rounding step. One byte less than a
  // MiB still shows as 1.00.
  const Case cases[] = {
      {0, "0.00"},
      {MiB / 8, "0.13"},        // 0.125
      {MiB * 5 / 8, "0.63"},    // 0.625
      {MiB * 19 / 8, "2.38"},   // 2.375
      {MiB / 200, "0.00"},      // 0.004999...
      {MiB / 200 + 1, "0.01"},  // 0.0050001
      {MiB * 3 / 2, "1.50"},
      {MiB - 1, "1.00"},
      {MiB * 12345 + MiB / 8, "12345.13"},
  };
  for (const Case& c : cases) {
    // The total stays at 2 MiB, so only the first figure varies. The sizes are parted by a
    // full-width slash, the file counts by a plain one.
    EXPECT_EQ(UpdateUI::progressLine("U", c.bytes, 2 * MiB, 1, 2),
              std::string("U") + c.shown + "M／2.00M (1/2)")
        << c.bytes;
  }
}

TEST_F(UpdateUITest, TheBarAppearsWhenTheFirstByteCountCrossesTheSizeLimit) {
  auto ui = load();
  ASSERT_TRUE(ui);
  ui->onProgress(PROGRESS_TAG::UpdateListing, Payload{{0, 3}});
  EXPECT_FALSE(shown(ui->loadingBarGo));  // the total size is not known yet
  // 3 MiB is over the size limit although 3 files are not over the count. The line and the
  // percentage react at once, but the bar object is switched on only while handling an
  // UpdateListing report.
  ui->onProgress(PROGRESS_TAG::UpdatePregress, Payload{{524288, 3 * 1048576}});
  EXPECT_EQ(text(ui->loadingInfo), "Updating...0.50M／3.00M (0/3)");
  // 524288 of 3145728 bytes is 16.67 percent, which is cut to 16 and not rounded to 17.
  EXPECT_EQ(text(ui->processText), "16%");
  EXPECT_FALSE(shown(ui->loadingBarGo));  // shown by the next file report
  ui->onProgress(PROGRESS_TAG::UpdateListing, Payload{{1, 3}});
  EXPECT_TRUE(shown(ui->loadingBarGo));
}

TEST_F(UpdateUITest, ReInstallAsksForTheStoreAndTheDialogStays) {
  // No manifest is read in this test, so the version and the address the dialog uses are set by
  // hand. The version is added to the message after a "v".
  AppConst::miniVersion = "1.3.0.0";
  AppConst::redirectUrl = "https://store.example/app";
  auto ui = load();
  ASSERT_TRUE(ui);
  ui->onProgress(PROGRESS_TAG::ReInstall, std::nullopt);
  EXPECT_EQ(text(ui->loadingInfo), "Please update game client to the latest version.");
  EXPECT_EQ(text(ui->alert_content), "Tap to download the latest version v1.3.0.0");
  EXPECT_TRUE(shown(ui->alertGO));
  EXPECT_TRUE(shown(ui->otherGo));
  // Two clicks show that the button keeps its action: each opens the address again, and the dialog
  // stays up because the player cannot go on without the new client.
  ASSERT_TRUE(ui->alert_button.lock()->click());
  ASSERT_TRUE(ui->alert_button.lock()->click());
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://store.example/app", "https://store.example/app"}));
  EXPECT_TRUE(shown(ui->alertGO));
  EXPECT_EQ(loads, 1);  // only the test's own load
}

TEST_F(UpdateUITest, ConnectionAndMaintenanceDialogsReloadTheUpdateSceneOnce) {
  struct Case {
    PROGRESS_TAG tag;
    const char* message;
  };
  for (const Case& c : {Case{PROGRESS_TAG::NotNetwork, "Please check your internet connection."},
                        Case{PROGRESS_TAG::UploadLua, "Maintenance break. Please wait..."}}) {
    SCOPED_TRACE(c.message);
    // Both cases run in one fixture, so the count has to start again for each.
    loads = 0;
    auto ui = load();
    ASSERT_TRUE(ui);
    lhtest::LogCapture log;
    // Reported twice on purpose. If the second report added a listener instead of replacing the
    // first, one click would reload twice and log two lines.
    ui->onProgress(c.tag, std::nullopt);
    ui->onProgress(c.tag, std::nullopt);
    EXPECT_EQ(text(ui->loadingInfo), c.message);
    EXPECT_EQ(text(ui->alert_content), c.message);
    EXPECT_TRUE(shown(ui->alertGO));
    EXPECT_FALSE(shown(ui->otherGo));
    // Holding the button keeps it alive through its own click, which replaces the scene it belongs
    // to.
    auto button = ui->alert_button.lock();
    ASSERT_TRUE(button->click());
    EXPECT_EQ(loads, 2);  // the test's load and exactly one reload
    EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>{"点击"});
    // The reloaded scene has a fresh screen.
    auto fresh = engine::GameObject::find("Screen")->getComponent<UpdateUI>();
    // ui still holds the old component, so the new one cannot have been given the same address and
    // the comparison is sound.
    EXPECT_NE(fresh, ui);
    EXPECT_TRUE(opened.empty());
  }
}

TEST_F(UpdateUITest, TheButtonDoesOnlyWhatTheLatestDialogAsked) {
  AppConst::redirectUrl = "https://store.example/app";
  auto ui = load();
  ASSERT_TRUE(ui);
  ui->onProgress(PROGRESS_TAG::ReInstall, std::nullopt);
  ui->onProgress(PROGRESS_TAG::NotNetwork, std::nullopt);
  // One listener after two dialogs: the store action was taken off when the connection dialog came
  // up, so the click reloads and opens nothing.
  ASSERT_EQ(ui->alert_button.lock()->onClick.listenerCount(), 1u);
  ui->alert_button.lock()->click();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(loads, 2);

  // The opposite order on a new screen. This load brings the count to 3, where it must stay
  // because the store dialog does not reload.
  ui = load();
  ui->onProgress(PROGRESS_TAG::UploadLua, std::nullopt);
  ui->onProgress(PROGRESS_TAG::ReInstall, std::nullopt);
  ui->alert_button.lock()->click();
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app"});
  EXPECT_EQ(loads, 3);  // no reload
}

TEST_F(UpdateUITest, ALaterReportHidesTheConnectionDialog) {
  struct Case {
    PROGRESS_TAG tag;
    Payload payload;
  };
  const std::vector<Case> cases = {
      {PROGRESS_TAG::CheckVersioning, std::nullopt},
      {PROGRESS_TAG::UpdateListing, std::nullopt},
      {PROGRESS_TAG::UpdateListing, Payload{{0, 2}}},
      {PROGRESS_TAG::UpdatePregress, Payload{{1, 2}}},
  };
  auto ui = load();
  ASSERT_TRUE(ui);
  for (const auto& c : cases) {
    // All cases share one screen, so the dialog is raised again each time and checked before the
    // next report is expected to hide it.
    ui->onProgress(PROGRESS_TAG::NotNetwork, std::nullopt);
    ASSERT_TRUE(shown(ui->alertGO));
    ui->onProgress(c.tag, c.payload);
    EXPECT_FALSE(shown(ui->alertGO)) << static_cast<int>(c.tag);
  }
  // A tag the screen does not know: "---", and a showing dialog stays.
  ui->onProgress(PROGRESS_TAG::UploadLua, std::nullopt);
  // Completion reaches the screen through onComplete, so UpdateOk given to onProgress counts as
  // unknown. Only the status line changes; the dialog keeps its text.
  ui->onProgress(PROGRESS_TAG::UpdateOk, std::nullopt);
  EXPECT_EQ(text(ui->loadingInfo), "---");
  EXPECT_TRUE(shown(ui->alertGO));
  EXPECT_EQ(text(ui->alert_content), "Maintenance break. Please wait...");
}

TEST_F(UpdateUITest, CompletionEntersTheGameEvenWithTheDialogShowing) {
  auto ui = load();
  ASSERT_TRUE(ui);
  // Index 2 replaces the English texts from load(), so the expected wording also shows that
  // completion reads the screen's current dictionary.
  ui->languageDic = UpdateTexts::dictionary(2, SystemLanguage::English);
  script::Runtime& rt = LuaEnvSingleton::Instance();
  auto main = CsMain::Instance();
  // The entry module has to run in this same environment, where a stand-alone loader is put into
  // package.preload. Lua's require looks there before it searches for files, so no script is
  // needed on disk.
  main->luaEnv = &rt;
  // The entry module records what the screen showed when the game was entered.
  ASSERT_TRUE(rt.doString(std::string("package.preload['") + CsMain::kEntryModule +
                              "'] = function() entered = true end",
                          "=test")
                  .ok);
  ui->onProgress(PROGRESS_TAG::NotNetwork, std::nullopt);
  // Checked beforehand so that the change to true can only come from onComplete.
  ASSERT_FALSE(AppConst::isUpdated);

  ui->onComplete(PROGRESS_TAG::UpdateOk);
  EXPECT_TRUE(AppConst::isUpdated);
  EXPECT_TRUE(rt.doString("return entered == true", "=test").boolean());
  EXPECT_TRUE(main->isStart);
  // The whole screen is hidden, and the dialog with it.
  EXPECT_FALSE(ui->gameObject()->activeSelf());
  EXPECT_EQ(text(ui->loadingInfo), "更新完成，启动游戏中");
  EXPECT_EQ(text(ui->detail), "正在初始化...");
  // Its own flag is set even though the hidden parent keeps it off the display, which is why
  // shown() looks at the object alone.
  EXPECT_TRUE(shown(ui->otherGo));
}

// The built-in update scene wires every reference of the screen, and the boot points at it.
TEST_F(UpdateUITest, BuiltInUpdateSceneWiresTheScreen) {
  // The built-in scene contains more component types than the test screen. UpdateUI was registered
  // in fresh(); these two must be known before the objects are built.
  CsStart::registerType();
  PrivacyMgr::registerType();
  const auto scene = nlohmann::json::parse(DefaultScenes::updateScene());
  lhtest::LogCapture log;
  const auto roots = engine::SceneBuilder::build(scene["objects"], "built-in");
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
  std::shared_ptr<UpdateUI> ui;
  std::shared_ptr<CsStart> boot;
  // The screen and the boot component may sit on different root objects, so all roots are searched
  // and the first of each kind is kept.
  for (const auto& r : roots) {
    if (!ui) ui = r->getComponent<UpdateUI>();
    if (!boot) boot = r->getComponent<CsStart>();
  }
  ASSERT_TRUE(ui && boot);
  EXPECT_EQ(boot->updateGO.lock().get(), ui->gameObject());
  // The references are weak, so locking them shows both that they were set and that their objects
  // live; roots keeps the built objects alive meanwhile.
  EXPECT_TRUE(ui->bar.lock() && ui->loadingInfo.lock() && ui->versionText.lock() &&
              ui->alertGO.lock() && ui->alert_content.lock() && ui->alert_button.lock() &&
              ui->detail.lock() && ui->processText.lock() && ui->otherGo.lock() &&
              ui->loadingBarGo.lock());
  EXPECT_FALSE(ui->gameObject()->activeSelf());  // the boot activates it
}

}  // namespace
