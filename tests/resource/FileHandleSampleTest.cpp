/*
 * Runs FileHandleSample's callback-style reads against real files, with the engine advanced by
 * hand. A read is started, frames are stepped until its callback has stored a script value, and
 * that value is compared with what the chosen root holds. The FileUtil roots and the engine are
 * process-wide state, so the fixture sets them before a test and resets them afterwards. Beyond
 * plain reads, the tests cover refused names, a scene load while a read is pending, and callbacks
 * that are Lua functions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "resource/FileHandleSample.h"
#include "resource/FileUtil.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Core::Resource::FileUtil;

namespace {

using Read = void (FileHandleSample::*)(const std::string&, FileHandleSample::Callback);

// A packaged directory and a writable one holding a newer copy of one file, with a clean
// engine in deterministic mode.
class FileHandleSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, because deterministic mode has to be set on the engine that the test
    // will step.
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    // shared.txt exists under both roots with different text, so the value handed over tells which
    // root served it.
    tmp.write("ro/shared.txt", "packaged");
    tmp.write("ro/only_packaged.txt", "from the package");
    tmp.write("w/shared.txt", "updated copy");
    // Lies one level above both roots, so "../secret.txt" would reach it from either of them.
    tmp.write("secret.txt", "not yours");
    FileUtil::SetReadOnlyDirectory(tmp.root() + "ro");
    FileUtil::SetWriteDirectory(tmp.root() + "w");
  }
  void TearDown() override {
    engine::Engine::reset();
    FileUtil::SetReadOnlyDirectory("");
    FileUtil::SetWriteDirectory("");
  }

  // Starts one read and steps frames until its callback ran (bounded); the result and the
  // number of frames it took.
  struct Outcome {
    // Empty until the callback runs. A failed read still hands over a value (empty text or 0), so
    // the optional keeps "no answer yet" apart from "answered with nothing".
    std::optional<script::Value> value;
    int frames = 0;
  };
  // The member pointer selects the read to start. The value is checked once before any frame is
  // stepped, which catches a callback that runs inside the call itself.
  static Outcome run(Read read, const std::string& name) {
    Outcome out;
    auto files = FileHandleSample::Instance();
    (files.get()->*read)(name, [&out](script::Value v) { out.value = std::move(v); });
    EXPECT_FALSE(out.value) << "a result is never handed over within the call";
    lhtest::pumpUntil([&] { return out.value.has_value(); },
                      [&] {
                        // Each pass counts one step of a thirtieth of a second, so a callback that
                        // runs during the first step leaves frames at 1.
                        engine::Engine::instance().step(1.0 / 30);
                        ++out.frames;
                      });
    return out;
  }

  lhtest::TempDir tmp;
};

TEST_F(FileHandleSampleTest, EachReadTakesItsRootAndHandsOverOneValueFramesLater) {
  struct Case {
    const char* label;
    Read read;
    std::string name;
    script::Value::Kind kind;
    std::string text;  // the text, or the count as text
  };
  // The two counts also identify the file: "updated copy" is 12 bytes while the packaged
  // "packaged" is 8, and "from the package" is 16.
  const Case cases[] = {
      {"writable copy shadows the package", &FileHandleSample::readFileString, "shared.txt",
       script::Value::Kind::Text, "updated copy"},
      {"no writable copy: the packaged file", &FileHandleSample::readFileString,
       "only_packaged.txt", script::Value::Kind::Text, "from the package"},
      {"read-only root ignores the writable copy", &FileHandleSample::readFileStringAboutReadOnly,
       "shared.txt", script::Value::Kind::Text, "packaged"},
      {"writable root", &FileHandleSample::readFileStringAboutWrite, "shared.txt",
       script::Value::Kind::Text, "updated copy"},
      {"a byte count, not the content", &FileHandleSample::readFileBytes, "shared.txt",
       script::Value::Kind::Integer, "12"},
      {"byte count of the packaged file", &FileHandleSample::readFileBytes, "only_packaged.txt",
       script::Value::Kind::Integer, "16"},
      {"missing in the writable root: empty text", &FileHandleSample::readFileStringAboutWrite,
       "only_packaged.txt", script::Value::Kind::Text, ""},
      {"missing everywhere: empty text", &FileHandleSample::readFileString, "nowhere.txt",
       script::Value::Kind::Text, ""},
      {"missing everywhere: count 0", &FileHandleSample::readFileBytes, "nowhere.txt",
       script::Value::Kind::Integer, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Outcome out = run(c.read, c.name);
    ASSERT_TRUE(out.value);
    EXPECT_GE(out.frames, 1);
    EXPECT_EQ(out.value->kind(), c.kind);
    // An integer also converts to text, so one comparison serves both kinds. The kind check above
    // is what separates the count 12 from the text "12".
    EXPECT_EQ(out.value->text().value_or("<none>"), c.text);
  }
}

TEST_F(FileHandleSampleTest, NamesLeavingTheirRootAreRefusedAndReadAsFailed) {
  const Read reads[] = {&FileHandleSample::readFileString, &FileHandleSample::readFileBytes,
                        &FileHandleSample::readFileStringAboutReadOnly,
                        &FileHandleSample::readFileStringAboutWrite};
  // Four ways out: straight up, down one level and then up two, an absolute path, and the same
  // path as a file URL.
  const std::string names[] = {"../secret.txt", "sub/../../secret.txt",
                               (tmp.path() / "secret.txt").string(),
                               "file:///" + (tmp.path() / "secret.txt").string()};
  for (Read read : reads) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      // A fresh capture for each pair, so a refusal logged for an earlier name cannot satisfy the
      // check below.
      lhtest::LogCapture log;
      Outcome out = run(read, name);
      ASSERT_TRUE(out.value);
      EXPECT_GE(out.frames, 1);
      const std::string text = out.value->text().value_or("<none>");
      // A refused read looks like a missing file: 0 from the byte count, empty text from the other
      // three.
      EXPECT_TRUE(text.empty() || text == "0") << text;
      EXPECT_TRUE(log.contains("FileHandleSample refused a name outside its directory"));
    }
  }
}

TEST_F(FileHandleSampleTest, AReadUnderWaySurvivesASceneLoad) {
  engine::SceneManager::setBuildList({"", ""});
  // The scene is registered at build index 1, the same index that loadScene is given below.
  engine::SceneManager::registerBuiltinScene(1, R"({"name": "Next", "objects": []})");
  std::optional<script::Value> got;
  FileHandleSample::Instance()->readFileString("shared.txt",
                                               [&got](script::Value v) { got = std::move(v); });
  // The load is requested before any frame has been pumped for the read, so the read is still
  // pending at this point.
  ASSERT_TRUE(engine::SceneManager::loadScene(1));
  ASSERT_TRUE(lhtest::pumpUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->text(), "updated copy");
  // The same instance must still be there: the object that serves the reads is not replaced by the
  // scene change.
  EXPECT_EQ(FileHandleSample::existing(), FileHandleSample::Instance());
}

TEST_F(FileHandleSampleTest, OneInstanceForTheRunServesScriptCallbacks) {
  auto first = FileHandleSample::Instance();
  EXPECT_EQ(first->gameObject()->name(), "_sm_dont_FileHandleSample");
  EXPECT_EQ(FileHandleSample::Instance(), first);

  script::Runtime rt;
  ASSERT_TRUE(rt.doString("got = {} function onText(v) got[#got + 1] = v end", "=test"));
  // Turns the Lua function into the Callback type that C++ callers pass, and both reads below
  // share it.
  auto callback = script::Stack<FileHandleSample::Callback>::wrap(rt.globalFunction("onText"));
  first->readFileString("shared.txt", callback);
  first->readFileBytes("only_packaged.txt", callback);
  ASSERT_TRUE(
      lhtest::pumpUntil([&] { return rt.doString("return #got").integer().value_or(0) >= 2; }));
  // The reads may finish in either order, so the results are sorted before they are checked. Lua
  // cannot compare a number with a string, hence tostring: "16" sorts before "updated copy".
  // math.type shows that the count reached Lua as an integer and not as a float or as text.
  auto r = rt.doString(
      "table.sort(got, function(a, b) return tostring(a) < tostring(b) end)"
      " return math.type(got[1]), got[1], got[2]",
      "=test");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.text(0), "integer");
  EXPECT_EQ(r.text(1), "16");
  EXPECT_EQ(r.text(2), "updated copy");
}

}  // namespace
