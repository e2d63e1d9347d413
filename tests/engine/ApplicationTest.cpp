/*
 * Checks what Application and Screen report after Application::configure has been given JSON
 * settings, then tests language names and JsonUtility on their own. The two configure tests use
 * EngineTest for a fresh engine, configure first and read the static getters afterwards. One
 * passes valid settings with command-line overrides; the other leaves most of them out or makes
 * them unusable and expects defaults.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/JsonUtility.h"
#include "engine/Screen.h"
#include "engine/SystemLanguage.h"
#include "tests/support/LogCapture.h"

using engine::Application;
using engine::Screen;
using engine::SystemLanguage;
using enginetest::EngineTest;

TEST_F(EngineTest, ApplicationFactsComeFromSettingsAndPaths) {
  const auto base = nlohmann::json::parse(R"({
    "version": "2.3.4", "platform": "android", "deviceUniqueIdentifier": "dev-1",
    "systemLanguage": "ChineseTraditional", "batteryLevel": 0.567,
    "internetReachability": "ReachableViaCarrierDataNetwork", "targetFrameRate": 60,
    "screen": {"width": 1920, "height": 1080, "safeArea": [80, 0, 1760, 1080],
               "orientation": "Portrait"},
    "http": {"timeout": 12, "hosts": ["a", 3, "b"]}})");
  // Only the width is given under "screen", so the merge has to go into nested objects: 2400
  // replaces 1920 while the height, safe area and orientation stay.
  const auto cli = nlohmann::json::parse(R"({"screen": {"width": 2400}, "targetFrameRate": 30})");
  // The paths go by position: the first becomes persistentDataPath, the second
  // streamingAssetsPath.
  Application::configure(engine::Settings::merge(base, cli), {"/tmp/w", "/tmp/p"});

  EXPECT_EQ(Application::version(), "2.3.4");
  EXPECT_EQ(Application::platform(), "android");
  EXPECT_EQ(Application::deviceUniqueIdentifier(), "dev-1");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
  EXPECT_FLOAT_EQ(Application::batteryLevel(), 0.567f);
  EXPECT_EQ(Application::internetReachability(),
            engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::targetFrameRate(), 30) << "command line wins";
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/w");
  EXPECT_EQ(Application::streamingAssetsPath(), "/tmp/p");
  EXPECT_EQ(Screen::width(), 2400);
  EXPECT_EQ(Screen::height(), 1080) << "merge keeps the members not overridden";
  EXPECT_EQ(Screen::safeArea(), (engine::Rect{80, 0, 1760, 1080}));
  EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::Portrait);

  const auto& s = Application::settings();
  EXPECT_EQ(s.getInt("http.timeout", 5), 12);
  EXPECT_EQ(s.getInt("http.missing", 5), 5);
  EXPECT_EQ(s.getString("http.timeout", "x"), "x") << "wrong type gives the default";
  // The 3 is not a string and is dropped; the strings around it keep their order.
  EXPECT_EQ(s.getStringArray("http.hosts"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(s.getBool("nothing", true));
}

TEST_F(EngineTest, ApplicationDefaultsAndBadSettings) {
  lhtest::LogCapture log;
  // Each value is unusable in its own way: a language name with no match, a rectangle of two
  // numbers instead of four, and a frame rate far beyond the range of int.
  Application::configure(nlohmann::json::parse(R"({"systemLanguage": "Klingon",
      "screen": {"safeArea": [1, 2]}, "targetFrameRate": 1e300})"));
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
  EXPECT_TRUE(log.contains("unknown systemLanguage setting: Klingon"));
  EXPECT_EQ(Screen::safeArea(), (engine::Rect{0, 0, 1334, 750})) << "whole screen";
  EXPECT_FLOAT_EQ(Application::batteryLevel(), -1.0f);
  EXPECT_EQ(Application::targetFrameRate(), -1) << "a number with no whole value is ignored";
  EXPECT_FALSE(Application::deviceUniqueIdentifier().empty());
  Screen::setSleepTimeout(Screen::kNeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  engine::Engine::instance().setFocus(false);
  EXPECT_FALSE(Application::isFocused());
}

TEST(SystemLanguageNames, RoundTripAndUnknown) {
  // Walks the enum by number, so every value from 0 up to Malay needs a name of its own; two that
  // shared one could not both come back.
  for (int v = 0; v <= static_cast<int>(SystemLanguage::Malay); ++v) {
    const auto lang = static_cast<SystemLanguage>(v);
    EXPECT_EQ(engine::systemLanguageFromName(engine::systemLanguageName(lang)), lang) << v;
  }
  EXPECT_EQ(engine::systemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(engine::systemLanguageName(static_cast<SystemLanguage>(999)), "Unknown");
  EXPECT_FALSE(engine::systemLanguageFromName("english").has_value());
}

namespace {

struct Record {
  std::string name;
  int level = 0;
  std::vector<double> scores;
};
// With this macro a missing key takes its value from a default-constructed Record instead of
// throwing, so {"name": "x"} reads back with level 0. It has to stand in Record's own namespace
// for the library to find the functions it defines.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, name, level, scores)

}  // namespace

TEST(JsonUtility, RecordsRoundTripAndErrorsAreResults) {
  const Record r{"甲", 3, {1.5, 2}};
  const std::string text = engine::JsonUtility::toJson(r);
  auto back = engine::JsonUtility::fromJson<Record>(text);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->name, "甲");
  EXPECT_EQ(back.value->scores, (std::vector<double>{1.5, 2}));

  auto partial = engine::JsonUtility::fromJson<Record>(R"({"name": "x"})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial.value->level, 0);

  // In order: cut-off text, no text, a string where an int belongs, an array where an object
  // belongs. The first two fail in parsing, the others in conversion, and both kinds must come
  // back as an error result.
  for (const char* bad : {"{", "", R"({"level": "high"})", "[1]"}) {
    auto res = engine::JsonUtility::fromJson<Record>(bad);
    EXPECT_FALSE(res) << bad;
    EXPECT_FALSE(res.error.empty()) << bad;
  }
  std::string error;
  // The byte 0xff never occurs in UTF-8, so this string cannot be written as JSON; the failure
  // shows as empty text plus a message.
  EXPECT_EQ(engine::JsonUtility::dump(nlohmann::json(std::string("\xff")), false, &error), "");
  EXPECT_FALSE(error.empty());
}
