/*
 * Tests how UpdateMgr decides what to fetch and what it records: comparing version lists, saving
 * the list and manifest, clearing a run and judging whether the app is too old. No download takes
 * place; the tests set the manager's public fields and then look at its state or at files in a
 * temporary directory. The engine, AppConst, the write directory and the current activity are
 * shared by the whole process, so the fixture puts them back after each of its tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/AppConst.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionList.h"
#include "platform/Activity.h"
#include "resource/FileUtil.h"
#include "tests/platform/TestActivity.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Core::Resource::FileUtil;
using HotUpdate::UpdateMgr;
using HotUpdate::VersionItem;
using HotUpdate::VersionList;

namespace {

class UpdateMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    AppConst::reset();
    FileUtil::SetWriteDirectory(data.root());
    mgr = UpdateMgr::Instance();
  }
  void TearDown() override {
    // The fixture lets go of the manager before resetting the engine and settings it was obtained
    // under.
    mgr.reset();
    platform::Activity::setCurrent(nullptr);
    engine::Engine::reset();
    AppConst::reset();
    FileUtil::SetWriteDirectory("");
  }

  // The writable list as entries.
  VersionList savedList() const {
    // The saved list has the same encoding as a remote one, so the same reader decodes it. A list
    // that cannot be read becomes one "<unreadable>" entry, which makes a comparison fail visibly
    // instead of passing for an empty list.
    auto list = UpdateMgr::readRemoteList(data.read("info/vjbin"));
    return list.value_or(VersionList{{{"<unreadable>", "", 0}}});
  }

  lhtest::TempDir data;
  std::shared_ptr<UpdateMgr> mgr;
};

// The comparison returns the remote entries to fetch and leaves the local list, folded to one
// entry per name, in newVersionList. Local a/m1, b/m5, a/m2 folds to a/m2, b/m5, with a keeping
// its first place and taking the later digest; remote a/m2 then matches and nothing is fetched.
// Size plays no part.
TEST_F(UpdateMgrTest, ChangedFilesAreNewOrOfAnotherDigestInRemoteOrder) {
  struct Case {
    const char* what;
    VersionList remote, local;
    std::vector<VersionItem> changed;
    std::vector<VersionItem> kept;  // newVersionList afterwards
  } cases[] = {
      {"changed and new",
       {{{"a", "m2", 1}, {"b", "m3", 1}}},
       {{{"a", "m1", 1}}},
       {{"a", "m2", 1}, {"b", "m3", 1}},
       {{"a", "m1", 1}}},
      {"removed remotely stays listed",
       {{{"a", "m1", 1}}},
       {{{"a", "m1", 1}, {"c", "m4", 1}}},
       {},
       {{"a", "m1", 1}, {"c", "m4", 1}}},
      {"same digest, other size", {{{"a", "m1", 99}}}, {{{"a", "m1", 1}}}, {}, {{"a", "m1", 1}}},
      {"digests compare case-sensitively",
       {{{"a", "abc", 1}}},
       {{{"a", "ABC", 1}}},
       {{"a", "abc", 1}},
       {{"a", "ABC", 1}}},
      {"a later local entry replaces an earlier one",
       {{{"a", "m2", 1}}},
       {{{"a", "m1", 1}, {"b", "m5", 1}, {"a", "m2", 7}}},
       {},
       {{"a", "m2", 7}, {"b", "m5", 1}}},
      {"empty local list: everything",
       {{{"z", "1", 1}, {"a", "2", 2}, {"m", "3", 3}}},
       {},
       {{"z", "1", 1}, {"a", "2", 2}, {"m", "3", 3}},
       {}},
      {"empty remote list: nothing", {}, {{{"a", "m1", 1}}}, {}, {{"a", "m1", 1}}},
  };
  // One manager serves every row, so each call must replace the newVersionList left by the row
  // before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mgr->compare_version_list(c.remote, c.local), c.changed);
    EXPECT_EQ(mgr->newVersionList.items(), c.kept);
  }
}

TEST_F(UpdateMgrTest, ProgressSavesTheListAndCompletionAlsoTheManifest) {
  // An empty remote list changes nothing; the call is only a way to fill newVersionList with the
  // two local entries.
  mgr->compare_version_list({}, {{{"a", "m1", 1}, {"b", "m2", 2}}});
  mgr->newVersionList.set({"c", "m3", 3});
  mgr->newVersionList.set({"b", "m9", 9});
  mgr->m_v_d_all = "1|8|d|velto";
  mgr->m_v_d_version = 8;
  AppConst::mvd_version = 5;

  ASSERT_TRUE(mgr->saveChangeNewVersionList(false));
  // Replaced entries keep their place; new ones follow in the order they were added.
  EXPECT_EQ(savedList(), (VersionList{{{"a", "m1", 1}, {"b", "m9", 9}, {"c", "m3", 3}}}));
  EXPECT_FALSE(fs::exists(data.path() / "v4/m_v_d"));
  EXPECT_EQ(AppConst::mvd_version, 5);

  ASSERT_TRUE(mgr->saveChangeNewVersionList(true));
  // The manifest is stored as decimal character codes separated by spaces: "1|8|d" becomes 49 124
  // 56 124 100.
  EXPECT_EQ(data.read("v4/m_v_d"), "49 124 56 124 100 124 118 101 108 116 111");
  EXPECT_EQ(AppConst::mvd_version, 8);
}

TEST_F(UpdateMgrTest, AFailedListWriteLeavesTheManifestAlone) {
  // A file where the list's directory should be makes the list unwritable.
  std::ofstream(data.path() / "info") << "in the way";
  mgr->newVersionList.set({"a", "m1", 1});
  mgr->m_v_d_all = "1|8|d|velto";
  mgr->m_v_d_version = 8;
  lhtest::LogCapture log;
  // The list has to be written before the manifest, and its failure stops the rest. Otherwise
  // version 8 would be recorded for a list that never reached the disk.
  EXPECT_FALSE(mgr->saveChangeNewVersionList(true));
  EXPECT_FALSE(fs::exists(data.path() / "v4/m_v_d"));
  EXPECT_EQ(AppConst::mvd_version, 0);
}

TEST_F(UpdateMgrTest, ClearInfoForgetsTheRun) {
  mgr->compare_version_list({}, {{{"a", "m1", 1}}});
  mgr->updateList = std::vector<VersionItem>{{"a", "m1", 1}};
  mgr->m_v_d_all = "x";
  mgr->m_v_d_version = 4;
  mgr->m_v_d_md5 = "d";
  // Capturing starts after the setup, so only lines logged by clearInfo() itself count.
  lhtest::LogCapture log;
  mgr->clearInfo();
  EXPECT_TRUE(mgr->newVersionList.empty());
  EXPECT_FALSE(mgr->updateList.has_value());
  EXPECT_EQ(mgr->m_v_d_all, "");
  EXPECT_EQ(mgr->m_v_d_version, 0);
  EXPECT_EQ(mgr->m_v_d_md5, "");
  EXPECT_TRUE(log.lines().empty());
}

TEST(CompareCSharpVersion, OlderMeansSomeOfTheFirstFourNumbersIsSmaller) {
  struct Case {
    const char* local;
    const char* minimum;
    bool tooOld;
  } cases[] = {
      {"1.2.3.45", "1.2.3.46", true},
      {"1.2.10", "1.2.9.99", false},
      {"1.2", "1.2.0.0", false},
      {"1.2.3.45.9", "1.2.3.45", false},
      {"1.2.3.45", "1.2.3.45.9", false},  // beyond the fourth piece nothing counts
      {"1.0.0.7", "1.0.0.8", true},
      {"1.0.0.7", "1.0.0.7", false},
      {"1.2", "1.2.0.1", true},
      {"2", "10", true},  // numbers, not texts
      {"1.10", "1.9", false},
      {"1.2.3.", "1.2.3.1", true},  // no build code counts as 0
      {"0.0.1.5", "100", true},
      {"", "0.0.0.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " vs " + c.minimum);
    EXPECT_EQ(UpdateMgr::compareCSharpVersion(c.local, c.minimum), c.tooOld);
  }
}

// Runs without the fixture, so it resets AppConst itself, the second time to keep the logging
// switch from reaching later tests.
TEST(CompareCSharpVersion, LogsBothTextsWhenLoggingIsOn) {
  AppConst::reset();
  AppConst::isCanLog = true;
  lhtest::LogCapture log;
  UpdateMgr::compareCSharpVersion("1.2.3.4", "1.3");
  AppConst::reset();
  EXPECT_TRUE(log.has("1.2.3.4 ——  1.3"));
}

TEST_F(UpdateMgrTest, LocalVersionTextCarriesTheBuildVersionCode) {
  engine::Application::configure({{"version", "1.0.0"}});
  auto activity = std::make_shared<platform::TestActivity>();
  activity->answer("vor_get_bundleversioncode", std::string("7"));
  platform::Activity::setCurrent(activity);
  EXPECT_EQ(UpdateMgr::localAppVersion(), "1.0.0.7");
  EXPECT_TRUE(UpdateMgr::compareCSharpVersion(UpdateMgr::localAppVersion(), "1.0.0.8"));
  EXPECT_FALSE(UpdateMgr::compareCSharpVersion(UpdateMgr::localAppVersion(), "1.0.0.7"));

  // Without a native side the code is missing, not a crash.
  platform::Activity::setCurrent(nullptr);
  lhtest::LogCapture log;
  // The dot stays although no code follows it. The comparison reads the empty piece as 0, so this
  // text counts as older than 1.0.0.1.
  EXPECT_EQ(UpdateMgr::localAppVersion(), "1.0.0.");
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
