/*
 * Checks what the update manager makes of files already on disk, with no server involved. One
 * group plants downloads and an install stamp, runs the installation check and looks at what was
 * wiped. The other writes manifests and lists, then compares the version and entries that
 * LocalVersion hands back. Both calls answer through callbacks, so helpers step frames until the
 * answer arrives.
 */
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/AppConst.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionList.h"
#include "tests/hotupdate/HotUpdateFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using HotUpdate::UpdateMgr;
using HotUpdate::VersionItem;
using HotUpdate::VersionList;

namespace {

using hotupdatetest::LocalStateTest;

// In encoded form each character is a decimal code and codes are separated by single spaces, so
// this text ends in 111, the code of the final "o".
const std::string kShipped = UpdateMgr::stringTobin("1.0.0.0|3|d41d|velto");

// Both the planting helper and the expectations loop over this list, so a directory added here is
// planted and checked in the tests that use it.
const char* const kUpdateDirs[] = {"android", "vesk", "v",
                                   "info",    "v4",   "c347e2f1c99fe32d7eb6c7b4735facd2"};

// The shipped manifest is left to each test, since its absence is a case of its own.
class InstallCheckTest : public LocalStateTest {
 protected:
  // Downloads of an earlier run, the update marker, and a file nobody downloaded.
  void downloadedContent() {
    // The file sits one level down, so a wipe has to remove whole trees and not just empty
    // directories.
    for (const char* dir : kUpdateDirs) data.write(std::filesystem::path(dir) / "sub/file", dir);
    data.write("_updating_tag", "updating");
    data.write(".launch_count", "4");
  }
  // Runs the check and answers whether the completion action ran exactly once.
  bool check() {
    int calls = 0;
    mgr->check_install([&] { ++calls; });
    return lhtest::pumpUntil([&] { return calls > 0; }) && calls == 1;
  }
};

TEST_F(InstallCheckTest, ANewOrReplacedInstallationStartsFromShippedContent) {
  struct Case {
    const char* what;
    // No value means that no stamp file is written; an empty string means that the file exists but
    // holds nothing.
    std::optional<std::string> stamp;
    bool wipes;
  } cases[] = {
      {"fresh installation", std::nullopt, true},
      {"same build", kShipped, false},
      {"another build, one character off", kShipped.substr(0, kShipped.size() - 1) + "2", true},
      {"empty stamp", std::string(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so each case clears what the one before it left, above
    // all its stamp.
    fs::remove_all(data.path());
    fs::create_directories(data.path());
    app.write("v4/m_v_d", kShipped);
    downloadedContent();
    if (c.stamp) data.write("_inst", *c.stamp);

    lhtest::LogCapture log;
    ASSERT_TRUE(check());
    for (const char* dir : kUpdateDirs) EXPECT_EQ(fs::exists(data.path() / dir), !c.wipes) << dir;
    EXPECT_EQ(fs::exists(data.path() / "_updating_tag"), !c.wipes);
    // The launch counter lies outside the update directories and has to survive in both outcomes.
    EXPECT_EQ(data.read(".launch_count"), "4");
    // A wipe ends with the shipped manifest's text as the new stamp, which makes the next check
    // see the same build.
    EXPECT_EQ(data.read("_inst"), c.wipes ? kShipped : *c.stamp);
    if (c.stamp) {
      EXPECT_TRUE(log.has("ver, instVer：" + kShipped + " - " + *c.stamp));
    }
  }
}

// With no shipped text to compare against, the check still completes, logs a single error and
// leaves the downloads alone.
TEST_F(InstallCheckTest, WithoutAShippedManifestNothingIsWipedOrStamped) {
  downloadedContent();
  lhtest::LogCapture log;
  ASSERT_TRUE(check());
  for (const char* dir : kUpdateDirs) EXPECT_TRUE(fs::exists(data.path() / dir)) << dir;
  EXPECT_FALSE(fs::exists(data.path() / "_inst"));
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

// A chain of directories below `dir` whose full path is longer than the system allows, so
// that deleting it by path fails. Returns a remover that takes it apart by descriptors.
std::function<void()> tooDeepToDelete(const fs::path& dir) {
  // Thirty levels of 201 bytes, separator included, come to 6030, above Linux's 4096-byte path
  // limit, while each name stays under the 255 allowed for one component.
  const std::string name(200, 'd');
  // The first descriptor is `dir` itself, which must already exist; each later one is the child of
  // the one before.
  std::vector<int> fds{::open(dir.c_str(), O_RDONLY | O_DIRECTORY)};
  for (int i = 0; i < 30 && fds.back() >= 0; ++i) {
    ::mkdirat(fds.back(), name.c_str(), 0755);
    fds.push_back(::openat(fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
  }
  // The descriptors are copied into the remover and stay open until it runs. Call it once only, as
  // a second call would close numbers that may by then belong to other files.
  return [fds, name] {
    // Goes from the deepest level up, because a directory can be removed only when it is empty.
    // `dir` itself stays.
    for (std::size_t i = fds.size() - 1; i > 0; --i) {
      ::close(fds[i]);
      ::unlinkat(fds[i - 1], name.c_str(), AT_REMOVEDIR);
    }
    ::close(fds[0]);
  };
}

TEST_F(InstallCheckTest, AWipeThatFailsHalfWayLeavesNoStamp) {
  app.write("v4/m_v_d", kShipped);
  downloadedContent();
  const auto cleanUp = tooDeepToDelete(data.path() / "info");
  lhtest::LogCapture log;
  // Completion is still reported when the wipe fails, so the failure shows only in the missing
  // stamp and the log.
  ASSERT_TRUE(check());
  cleanUp();
  // The other directories went; without a stamp the next launch wipes again.
  EXPECT_FALSE(fs::exists(data.path() / "vesk"));
  EXPECT_FALSE(fs::exists(data.path() / "_inst"));
  EXPECT_FALSE(log.texts(engine::LogLevel::Error).empty());
}

class LocalVersionTest : public LocalStateTest {
 protected:
  // The odd defaults keep outcomes apart: -1 is the manager's own answer for no usable version,
  // and -99 means that no answer came.
  struct Result {
    std::int32_t version = -2;
    VersionList list;
  };
  Result local() {
    // An optional separates "not called yet" from any version the callback may deliver.
    std::optional<Result> got;
    mgr->LocalVersion([&](std::int32_t v, VersionList l) { got = Result{v, std::move(l)}; });
    if (!lhtest::pumpUntil([&] { return got.has_value(); })) return Result{-99, {}};
    return *got;
  }
  static std::string listText(const VersionList& list) {
    return UpdateMgr::stringTobin(list.toJson());
  }
};

TEST_F(LocalVersionTest, TheWritableCopyShadowsTheShippedOne) {
  const VersionList shipped{{{"a", "m1", 1}}};
  const VersionList downloaded{{{"a", "m2", 2}, {"b", "m3", 3}}};
  app.write("v4/m_v_d", UpdateMgr::stringTobin("1.0|3|x|velto"));
  app.write("info/vjbin", listText(shipped));

  lhtest::LogCapture log;
  auto r = local();
  EXPECT_EQ(r.version, 3);
  EXPECT_EQ(r.list, shipped);
  EXPECT_EQ(AppConst::mvd_version, 3);
  EXPECT_TRUE(log.has("2 m_v_d loader return: " + UpdateMgr::stringTobin("1.0|3|x|velto")));

  // This manifest has six fields, and its last two, 2 and 30, are the values that must not reach
  // the thresholds checked below.
  data.write("v4/m_v_d", UpdateMgr::stringTobin("1.0|7|y|velto|2|30"));
  data.write("info/vjbin", listText(downloaded));
  r = local();
  EXPECT_EQ(r.version, 7);
  EXPECT_EQ(r.list, downloaded);
  EXPECT_EQ(AppConst::mvd_version, 7);
  // Local manifests never move the progress-bar thresholds.
  EXPECT_EQ(AppConst::mvd_visiSize, 1);
  EXPECT_EQ(AppConst::mvd_visiNum, 15);
}

// Manifest and list are judged separately: a bad manifest gives -1 but keeps the list's one entry,
// and a bad list gives no entries but keeps version 7.
TEST_F(LocalVersionTest, UnreadableStateCountsAsAbsent) {
  const std::string goodList = listText(VersionList{{{"a", "m1", 1}}});
  struct Case {
    const char* what;
    std::optional<std::string> manifest, list;
    std::int32_t version;
    std::size_t entries;
  } cases[] = {
      {"nothing at all", std::nullopt, std::nullopt, -1, 0},
      {"empty files", "", "", -1, 0},
      {"manifest with a bad piece", "49  124", goodList, -1, 1},
      {"manifest piece above 255", "49 300", goodList, -1, 1},
      {"three fields", UpdateMgr::stringTobin("1.0|7|x"), goodList, -1, 1},
      {"version not a number", UpdateMgr::stringTobin("1.0|seven|x|velto"), goodList, -1, 1},
      {"version out of range", UpdateMgr::stringTobin("1.0|4294967296|x|velto"), goodList, -1, 1},
      {"list with a bad piece", UpdateMgr::stringTobin("1.0|7|x|velto"), "123 x", 7, 0},
      {"list not JSON", UpdateMgr::stringTobin("1.0|7|x|velto"), UpdateMgr::stringTobin("{oops"), 7,
       0},
      {"list truncated", UpdateMgr::stringTobin("1.0|7|x|velto"),
       goodList.substr(0, goodList.size() - 8), 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Zero serves as a marker: if it is still there after a -1 result, the failed read did not
    // touch the setting.
    AppConst::mvd_version = 0;
    fs::remove_all(data.path() / "v4");
    fs::remove_all(data.path() / "info");
    if (c.manifest) data.write("v4/m_v_d", *c.manifest);
    if (c.list) data.write("info/vjbin", *c.list);
    lhtest::LogCapture log;
    const auto r = local();
    EXPECT_EQ(r.version, c.version);
    EXPECT_EQ(r.list.version_list.size(), c.entries);
    EXPECT_EQ(AppConst::mvd_version, c.version == -1 ? 0 : c.version);
    // Nothing shipped either: the failed reads are logged at error level with their locations.
    if (!c.manifest) {
      EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 2u);
    }
  }
}

TEST_F(LocalVersionTest, EscapingNamesOfTheLocalListAreNeverListedAgain) {
  data.write(
      "info/vjbin",
      listText(VersionList{{{"a", "m1", 1}, {"../../outside", "m2", 2}, {"/abs", "m3", 3}}}));
  lhtest::LogCapture log;
  const auto r = local();
  EXPECT_EQ(r.list, (VersionList{{{"a", "m1", 1}}}));
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 3u);  // two names, one missing manifest

  // "a" has the same digest on both sides, so only "b" counts as changed.
  const auto changed =
      mgr->compare_version_list(VersionList{{{"a", "m1", 1}, {"b", "m4", 4}}}, r.list);
  EXPECT_EQ(changed, (std::vector<VersionItem>{{"b", "m4", 4}}));
  ASSERT_TRUE(mgr->saveChangeNewVersionList(false));
  // "b" was never downloaded, so the saved list must not claim it, and the two escaping names must
  // be gone from the file as well.
  const auto saved = data.read("info/vjbin");
  EXPECT_EQ(UpdateMgr::binToString(saved), VersionList({{{"a", "m1", 1}}}).toJson());
}

}  // namespace
