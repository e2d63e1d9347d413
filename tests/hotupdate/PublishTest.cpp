/*
 * Publishes a small content tree through ContentPublisher into a temporary server directory, then
 * reads the result back with the updater's own readers, so writer and reader are held to one
 * format. SetUp fills the content and the options; a test changes what it needs, calls publish()
 * and looks at the outcome through tree(), whose snapshots compare by name and by bytes. The path
 * followed is a device's: decode the manifest, take the list's digest from it, open the list, then
 * find each file by name and digest. The last test checks that refused input leaves no manifest
 * behind.
 */
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hotupdate/ContentPublisher.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionList.h"
#include "hotupdate/VersionManifest.h"
#include "resource/Utils.h"
#include "tests/hotupdate/HotUpdateFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using HotUpdate::ContentPublisher;
using HotUpdate::ParseError;
using HotUpdate::PublishOptions;
using HotUpdate::UpdateMgr;
using HotUpdate::VersionItem;
using HotUpdate::VersionList;
using HotUpdate::VersionManifest;

namespace {

using hotupdatetest::LocalStateTest;

// Every file below `root` by relative name.
std::map<std::string, std::string> tree(const fs::path& root) {
  // Directories are skipped, so an empty one goes unnoticed. Comparing two of these maps finds
  // added, missing and altered files at once.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    // The generic form uses forward slashes on every platform, so lookups such as "v4/m_v_d" work
    // everywhere. The stream is binary, which keeps NUL and line-end bytes as they are.
    out[fs::relative(e.path(), root).generic_string()] = {std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()};
  }
  return out;
}

class PublishTest : public LocalStateTest {
 public:
  void SetUp() override {
    // This override replaces the base's SetUp, so without the explicit call the base's own
    // preparation would be skipped.
    LocalStateTest::SetUp();
    // The files are written out of name order on purpose to the test: the list must come back
    // sorted, with "a.txt" before "android/ui.ab" because '.' is a lower byte than 'n'.
    content.write("c347e2f1c99fe32d7eb6c7b4735facd2/main.lu", "hello");
    // The length is given because the text starts with a NUL, where a plain C string would end.
    // Three control bytes, a space and "bundle" make 10.
    content.write("android/ui.ab", std::string("\0\xff\x01 bundle", 10));
    content.write("a.txt", "");
    content.write("z/deep/er/last.bin", "world");
    options.content = content.path();
    options.out = server.path();
    options.version = 12;
    options.minVersion = "1.2.3.40";
  }
  // Returns the publisher's own code: 0 for success, 1 for the refusals tested below. The log is
  // dropped, and so is the error text unless the caller passes a string for it.
  int publish(std::string* error = nullptr) {
    std::ostringstream log;
    std::string ignored;
    return ContentPublisher::publish(options, log, error ? error : &ignored);
  }

  lhtest::TempDir content;
  lhtest::TempDir server;
  PublishOptions options;
};

TEST_F(PublishTest, TheServerLayoutReadsBackAsTheContent) {
  options.visiSize = 2;
  options.visiNum = 30;
  ASSERT_EQ(publish(), 0);
  const auto files = tree(server.path());

  ParseError error = ParseError::None;
  // The steps that yield something to dereference use ASSERT, so a failed decode ends the test
  // with its error code instead of reading an empty result.
  const auto payload = UpdateMgr::binToString(files.at("v4/m_v_d"), &error);
  ASSERT_TRUE(payload) << static_cast<int>(error);
  const auto manifest = VersionManifest::parse(*payload);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->miniVersion, "1.2.3.40");
  EXPECT_EQ(manifest->version, 12);
  // SetUp sets no game, so this value is the one publishing supplies by itself.
  EXPECT_EQ(manifest->game, "velto");
  EXPECT_EQ(manifest->visiSize, 2);
  EXPECT_EQ(manifest->visiNum, 30);
  EXPECT_LE(files.at("v4/m_v_d").size(), VersionManifest::kMaxEncodedLength);

  // The list can only be found through the manifest, since its name ends in the digest stored
  // there.
  const std::string listName = "info/vjbin" + manifest->digest;
  ASSERT_EQ(files.count(listName), 1u);
  const auto list = UpdateMgr::readRemoteList(files.at(listName));
  ASSERT_TRUE(list);
  // Byte order of the names; digests of the content itself.
  EXPECT_EQ(list->version_list,
            (std::vector<VersionItem>{
                {"a.txt", "d41d8cd98f00b204e9800998ecf8427e", 0},
                {"android/ui.ab", "3f5e84a88a1fb76ac82a46e41a808728", 10},
                {"c347e2f1c99fe32d7eb6c7b4735facd2/main.lu", "5d41402abc4b2a76b9719d911017c592", 5},
                {"z/deep/er/last.bin", "7d793037a0760186574b0282f2f435e7", 5},
            }));
  // Each file under its name and digest, nothing else besides the manifest and the list.
  const auto original = tree(content.path());
  // Name and digest are joined without a separator, so "a.txt" is stored as "a.txtd41d8cd9..." and
  // so on. Using at() makes a missing file fail the test.
  for (const auto& item : list->version_list)
    EXPECT_EQ(files.at(item.n + item.m), original.at(item.n)) << item.n;
  // Four content files, the manifest and the list make 6.
  EXPECT_EQ(files.size(), list->version_list.size() + 2);
  // The list's name does not depend on where it was published from: it names its bytes.
  EXPECT_EQ(manifest->digest, Core::Resource::Utils::Md5(files.at(listName)));
}

TEST_F(PublishTest, TheSameContentPublishesTheSameBytes) {
  options.app = app.path();
  ASSERT_EQ(publish(), 0);
  const auto first = tree(server.path());
  const auto firstApp = tree(app.path());
  ASSERT_EQ(publish(), 0);  // over itself
  EXPECT_EQ(tree(server.path()), first);
  lhtest::TempDir elsewhere;
  options.out = elsewhere.path();
  ASSERT_EQ(publish(), 0);  // into a fresh directory
  EXPECT_EQ(tree(elsewhere.path()), first);
  EXPECT_EQ(tree(app.path()), firstApp);

  // A changed file is a new server name and a new list; the old ones stay for old devices.
  content.write("a.txt", "changed");
  // Back to the first directory, because only there do the earlier files exist to be kept. The
  // count grows by 2, from 6 to 8: the new "a.txt" and the new list. The manifest is rewritten
  // under its fixed name and adds nothing.
  options.out = server.path();
  ASSERT_EQ(publish(), 0);
  const auto after = tree(server.path());
  EXPECT_NE(after.at("v4/m_v_d"), first.at("v4/m_v_d"));
  EXPECT_EQ(after.size(), first.size() + 2);
}

TEST_F(PublishTest, TheShippedStateIsWhatADeviceReadsAsItsOwn) {
  options.app = app.path();
  ASSERT_EQ(publish(), 0);
  const auto appFiles = tree(app.path());
  EXPECT_EQ(appFiles.size(), 2u);
  EXPECT_EQ(appFiles.at("v4/m_v_d"), tree(server.path()).at("v4/m_v_d"));

  // The local version arrives through a callback, so the optional stays empty until the loop has
  // been pumped far enough to deliver it.
  std::optional<std::pair<std::int32_t, VersionList>> local;
  mgr->LocalVersion([&](std::int32_t v, VersionList l) { local.emplace(v, std::move(l)); });
  ASSERT_TRUE(lhtest::pumpUntil([&] { return local.has_value(); }));
  EXPECT_EQ(local->first, 12);
  const auto manifest = VersionManifest::parse(*UpdateMgr::binToString(appFiles.at("v4/m_v_d")));
  const auto remote =
      UpdateMgr::readRemoteList(tree(server.path()).at("info/vjbin" + manifest->digest));
  ASSERT_TRUE(remote);
  EXPECT_EQ(local->second, *remote);
  // An empty difference means that a freshly installed device would have nothing to download.
  EXPECT_TRUE(mgr->compare_version_list(*remote, local->second).empty());
}

TEST_F(PublishTest, OnlyThresholdNumberGivenStillWritesBothThresholds) {
  options.visiNum = 40;
  ASSERT_EQ(publish(), 0);
  // Counting the raw fields checks the text itself; the parsed values alone could not tell a
  // written threshold from one filled in while parsing.
  EXPECT_EQ(
      VersionManifest::fields(*UpdateMgr::binToString(tree(server.path()).at("v4/m_v_d"))).size(),
      6u);
  const auto m =
      VersionManifest::parse(*UpdateMgr::binToString(tree(server.path()).at("v4/m_v_d")));
  // This threshold was never set, yet it is written as 1 beside the given 40.
  EXPECT_EQ(m->visiSize, 1);
  EXPECT_EQ(m->visiNum, 40);
}

TEST_F(PublishTest, RefusesWhatADeviceCouldNotUseAndLeavesTheServerAlone) {
  // Each case changes the fixture passed to it, either its options or its content directory, and
  // the lambdas capture nothing.
  struct Case {
    const char* what;
    std::function<void(PublishTest&)> spoil;
  } cases[] = {
      {"five version numbers", [](PublishTest& t) { t.options.minVersion = "1.2.3.4.5"; }},
      {"letters in the version", [](PublishTest& t) { t.options.minVersion = "1.2b"; }},
      {"no minimum version", [](PublishTest& t) { t.options.minVersion = ""; }},
      {"bar in the game", [](PublishTest& t) { t.options.game = "vel|to"; }},
      {"missing content", [](PublishTest& t) { t.options.content = t.content.path() / "nope"; }},
      {"output inside the content", [](PublishTest& t) { t.options.out = t.content.path() / "o"; }},
      {"app inside the content", [](PublishTest& t) { t.options.app = t.content.path(); }},
      {"space in a name",
       [](PublishTest& t) { lhtest::writeFile(t.content.path() / "a b.lu", "x"); }},
      {"query mark in a name",
       [](PublishTest& t) { lhtest::writeFile(t.content.path() / "a?.lu", "x"); }},
      {"backslash in a name",
       [](PublishTest& t) { lhtest::writeFile(t.content.path() / "a\\b.lu", "x"); }},
      {"non-ASCII name", [](PublishTest& t) { lhtest::writeFile(t.content.path() / "é.lu", "x"); }},
      {"manifest too long for a device",
       [](PublishTest& t) {
         // Four groups of 60 digits and three dots give 243 characters: still four numbers, but
         // too long once encoded.
         const std::string n(60, '9');
         t.options.minVersion = n + "." + n + "." + n + "." + n;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(content.path());
    SetUp();
    c.spoil(*this);
    std::string error;
    EXPECT_EQ(publish(&error), 1);
    EXPECT_FALSE(error.empty());
    // The server directory is not emptied between cases, so a manifest written by an earlier one
    // would show up here too.
    EXPECT_FALSE(fs::exists(server.path() / "v4/m_v_d"));
  }
}

}  // namespace
