/*
 * Pins down how FileUtil builds paths and how it saves, copies, renames, lists and deletes files,
 * using a real temporary tree. Two static roots, one writable and one packaged, decide where a
 * relative name lands, so tests set them first and empty them at the end. Outcomes are read from
 * the return value, from the disk and from captured log lines, because most failures are reported
 * as false plus a log entry. The later tests fix the boundary of the writable directory: which
 * names are refused, and that links are neither written through nor entered.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "resource/FileUtil.h"
#include "resource/MemoryStream.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Core::Resource::DirectoryType;
using Core::Resource::FileUtil;
using Core::Resource::MemoryStream;
using engine::LogLevel;

namespace {

// Roots under a fresh temp directory: "w/" writable, "r/" packaged.
class FileUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.path() / "w");
    fs::create_directories(tmp.path() / "r");
    // One root is given with its trailing slash and the other without, and both end up stored with
    // exactly one.
    FileUtil::SetWriteDirectory(write());
    FileUtil::SetReadOnlyDirectory(tmp.root() + "r");
  }
  void TearDown() override {
    // The roots are static and outlive the fixture, so they are emptied for whichever test runs
    // next.
    FileUtil::SetWriteDirectory("");
    FileUtil::SetReadOnlyDirectory("");
  }
  // The root in its stored form, ending in a slash, so that expectations can append a name
  // directly.
  std::string write() const { return tmp.root() + "w/"; }
  std::string readOnly() const { return tmp.root() + "r/"; }

  lhtest::TempDir tmp;
};

// Backslashes become slashes and a missing final slash is added, so "data\game\" is stored as
// "data/game/". An empty root stays empty: a slash added there would turn ".launch_count" into a
// path at the top of the file system.
TEST(FileUtilRoots, DirectoriesAreStoredWithForwardSlashesAndOneTrailingSlash) {
  struct Case {
    std::string given, stored;
  } cases[] = {
      {"C:\\data\\game", "C:/data/game/"},
      {"data\\game\\", "data/game/"},
      {"/data/app", "/data/app/"},
      {"/data/app/", "/data/app/"},
      {"", ""},
  };
  // The empty case has to stay last. The check after the loop relies on it, and it leaves both
  // roots cleared, since this suite has no fixture to do so.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    FileUtil::SetWriteDirectory(c.given);
    FileUtil::SetReadOnlyDirectory(c.given);
    EXPECT_EQ(FileUtil::writeDirectory(), c.stored);
    EXPECT_EQ(FileUtil::readOnlyDirectory(), c.stored);
    EXPECT_EQ(FileUtil::GetWritePath("info/vjbin"), c.stored + "info/vjbin");
    EXPECT_EQ(FileUtil::GetReadOnlyPath("info/vjbin"), c.stored + "info/vjbin");
  }
  // An empty root leaves names as they are.
  EXPECT_EQ(FileUtil::GetWritePath(".launch_count"), ".launch_count");
}

TEST(FileUtilRoots, WebLocationsOfTheWritableDirectoryHaveFourSlashes) {
  FileUtil::SetWriteDirectory("/data/app");
  FileUtil::SetReadOnlyDirectory("/pkg/assets");
  EXPECT_EQ(FileUtil::GetWWWWritePath("a.ab"), "file:////data/app/a.ab");
  EXPECT_EQ(FileUtil::GetWWWReadOnlyPath("a.ab"), "/pkg/assets/a.ab");
  FileUtil::SetWriteDirectory("");
  FileUtil::SetReadOnlyDirectory("");
}

TEST_F(FileUtilTest, FixLocationPrefersTheWritableCopy) {
  tmp.write("r/ui.ab", "shipped");
  EXPECT_EQ(FileUtil::GetWWWFixPath("ui.ab"), readOnly() + "ui.ab");
  // Once a writable copy appears the answer changes, so the choice is made by looking at the disk
  // on each call. The form changes too, from a plain path to a file URL.
  tmp.write("w/ui.ab", "updated");
  EXPECT_EQ(FileUtil::GetWWWFixPath("ui.ab"), "file:///" + write() + "ui.ab");
}

TEST_F(FileUtilTest, ExistenceChecksByDirectoryType) {
  tmp.write("r/shipped.txt", "x");
  tmp.write("w/local.txt", "x");
  fs::create_directories(tmp.path() / "w/folder");
  // local.txt is present in the writable directory, yet FixPath does not find it, and a value
  // outside the tested directory types answers false instead of failing.
  struct Case {
    std::string name;
    DirectoryType type;
    bool exists;
  } cases[] = {
      {"local.txt", DirectoryType::WritePath, true},
      {"folder", DirectoryType::WritePath, false},  // a directory is not a file
      {"missing.txt", DirectoryType::WritePath, false},
      {"", DirectoryType::WritePath, false},
      // The packaged file set is absent, so packaged files are never found.
      {"shipped.txt", DirectoryType::ReadPath, false},
      {"local.txt", DirectoryType::FixPath, false},
      {"local.txt", static_cast<DirectoryType>(7), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " type " + std::to_string(static_cast<int>(c.type)));
    EXPECT_EQ(FileUtil::FileExist(c.name, c.type), c.exists);
  }
}

TEST_F(FileUtilTest, ExistenceWithFullPathLooksInTheWritableDirectoryOnly) {
  tmp.write("w/local.txt", "x");
  tmp.write("r/shipped.txt", "x");
  // A marker value: the path argument is filled in only when the file is found, so a failed lookup
  // has to leave this text alone.
  std::string full = "untouched";
  EXPECT_TRUE(FileUtil::FileExist("local.txt", full));
  EXPECT_EQ(full, write() + "local.txt");
  EXPECT_TRUE(FileUtil::FileExist("local.txt"));

  // Set back to the marker, because the successful lookup above has overwritten it.
  full = "untouched";
  EXPECT_FALSE(FileUtil::FileExist("shipped.txt", full));
  EXPECT_FALSE(FileUtil::FileExist("", full));
  EXPECT_EQ(full, "untouched");
  EXPECT_FALSE(FileUtil::FileExist("shipped.txt"));
}

TEST_F(FileUtilTest, FilePathByDirectoryType) {
  EXPECT_EQ(FileUtil::FilePath("a", DirectoryType::ReadPath), readOnly() + "a");
  EXPECT_EQ(FileUtil::FilePath("a", DirectoryType::WritePath), write() + "a");
  // Neither FixPath nor an empty name yields a path. An empty name gives an empty string, not the
  // bare root, so callers need to check for that.
  EXPECT_EQ(FileUtil::FilePath("a", DirectoryType::FixPath), "");
  EXPECT_EQ(FileUtil::FilePath("", DirectoryType::WritePath), "");
}

TEST_F(FileUtilTest, SaveReplacesAnExistingFileAndCreatesMissingLevels) {
  // Longer than the new text, so a save that overwrote the start without dropping the rest would
  // leave a visible tail.
  tmp.write("w/state.txt", "a much longer old content");
  EXPECT_TRUE(FileUtil::Save(std::string_view("new"), "state.txt"));
  EXPECT_EQ(tmp.read("w/state.txt"), "new");

  // Neither "one" nor "one/two" exists yet, and Save has to create both before it can write the
  // file.
  EXPECT_TRUE(FileUtil::Save(std::string_view("深层"), "one/two/file.txt"));
  EXPECT_EQ(tmp.read("w/one/two/file.txt"), "深层");  // UTF-8, no mark
}

TEST_F(FileUtilTest, SaveAndCopyReplaceALinkInsteadOfWritingThroughIt) {
  tmp.write("outside.txt", "keep");
  tmp.write("w/src.txt", "copied");
  // Both links point to a file outside the writable directory. Opening them for writing would
  // follow the link and change outside.txt, so the link itself has to be replaced by a regular
  // file.
  fs::create_symlink(tmp.path() / "outside.txt", tmp.path() / "w/saved.txt");
  fs::create_symlink(tmp.path() / "outside.txt", tmp.path() / "w/copied.txt");
  EXPECT_TRUE(FileUtil::Save(std::string_view("saved"), "saved.txt"));
  EXPECT_TRUE(FileUtil::Copy("src.txt", "copied.txt"));
  EXPECT_EQ(tmp.read("outside.txt"), "keep");
  EXPECT_FALSE(fs::is_symlink(tmp.path() / "w/saved.txt"));
  EXPECT_EQ(tmp.read("w/saved.txt"), "saved");
  EXPECT_EQ(tmp.read("w/copied.txt"), "copied");
}

TEST_F(FileUtilTest, SaveOfAMemoryStreamStartsAtItsPosition) {
  MemoryStream stream({'h', 'e', 'a', 'd', 'b', 'o', 'd', 'y'});
  // Of the eight bytes "headbody" the first four are skipped, so only "body" reaches the file.
  stream.setPosition(4);
  EXPECT_TRUE(FileUtil::Save(&stream, "bundle/x.bin"));
  EXPECT_EQ(tmp.read("w/bundle/x.bin"), "body");
  // Saving does not consume the stream: the position is still 4, and a second save would write the
  // same bytes.
  EXPECT_EQ(stream.position(), 4);

  // The position equals the length, so no bytes are left. That still counts as success and
  // produces an empty file.
  stream.setPosition(8);
  EXPECT_TRUE(FileUtil::Save(&stream, "empty.bin"));
  EXPECT_TRUE(fs::exists(tmp.path() / "w/empty.bin"));
  EXPECT_EQ(fs::file_size(tmp.path() / "w/empty.bin"), 0u);
}

TEST_F(FileUtilTest, SaveFailuresAnswerFalse) {
  lhtest::LogCapture log;
  // The cast selects the MemoryStream overload, as a bare nullptr does not name one.
  EXPECT_FALSE(FileUtil::Save(static_cast<const MemoryStream*>(nullptr), "a.bin"));
  EXPECT_FALSE(FileUtil::Save(std::nullopt, "a.txt"));
  EXPECT_FALSE(fs::exists(tmp.path() / "w/a.bin"));

  // A directory where the file should go: the error is logged, not raised.
  fs::create_directories(tmp.path() / "w/taken");
  EXPECT_FALSE(FileUtil::Save(std::string_view("x"), "taken"));
  // The capture has been running since the start of the test, so a count of one also shows that
  // the two saves without content logged no error.
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);

  // A file where a directory should go.
  tmp.write("w/plain", "x");
  // Cleared so that the next count covers only the blocked directory, which is reported as a
  // warning and not as an error.
  log.clear();
  EXPECT_FALSE(FileUtil::Save(std::string_view("x"), "plain/inner.txt"));
  EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(tmp.read("w/plain"), "x");
}

TEST_F(FileUtilTest, CreateFolderByFileNeedsASlash) {
  lhtest::LogCapture log;
  const fs::path previous = fs::current_path();
  // The name has no directory part, so anything created for it would land in the current
  // directory. Moving that to the temp root makes such a stray entry countable below.
  fs::current_path(tmp.path());
  EXPECT_FALSE(FileUtil::CreateFolderByFile("lonely"));
  fs::current_path(previous);
  EXPECT_TRUE(log.has("CreateFolderByFile failed. not find '/'. filepath:lonely"));
  EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
  // The two entries are "w" and "r" from SetUp, so nothing was created for "lonely".
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2);

  // Takes a full path and creates every level before the last slash. What follows that slash is a
  // file name and is not created.
  EXPECT_TRUE(FileUtil::CreateFolderByFile(write() + "x/y/z.txt"));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "w/x/y"));
  EXPECT_FALSE(fs::exists(tmp.path() / "w/x/y/z.txt"));
}

TEST_F(FileUtilTest, FremoveDeletesOnlyAnExistingFile) {
  tmp.write("w/old.txt", "x");
  EXPECT_TRUE(FileUtil::Fremove("old.txt"));
  EXPECT_FALSE(fs::exists(tmp.path() / "w/old.txt"));
  // A second removal answers false because the file is already gone, so false does not necessarily
  // mean that something is left on disk.
  EXPECT_FALSE(FileUtil::Fremove("old.txt"));
  fs::create_directories(tmp.path() / "w/dir");
  EXPECT_FALSE(FileUtil::Fremove("dir"));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "w/dir"));
}

TEST_F(FileUtilTest, CopyWithAMissingSourceStillCreatesTheDestinationDirectory) {
  EXPECT_FALSE(FileUtil::Copy("missing.txt", "dest/dir/copy.txt"));
  // The directory remains although the copy failed, so its presence says nothing about whether a
  // file was copied.
  EXPECT_TRUE(fs::is_directory(tmp.path() / "w/dest/dir"));
  EXPECT_FALSE(fs::exists(tmp.path() / "w/dest/dir/copy.txt"));
}

TEST_F(FileUtilTest, CopyReplacesTheDestinationAndKeepsTheSource) {
  tmp.write("w/src.txt", "source");
  // Longer than the source text, so an incomplete replacement would show up as leftover
  // characters.
  tmp.write("w/out/dst.txt", "older and longer destination");
  EXPECT_TRUE(FileUtil::Copy("src.txt", "out/dst.txt"));
  EXPECT_EQ(tmp.read("w/out/dst.txt"), "source");
  EXPECT_EQ(tmp.read("w/src.txt"), "source");
}

TEST_F(FileUtilTest, CopyAndRenameOntoThemselvesKeepTheFile) {
  tmp.write("w/self.txt", "keep me");
  // The two names differ as strings but lead to the same file. Clearing the destination before
  // reading the source would lose the content.
  EXPECT_TRUE(FileUtil::Copy("self.txt", "./self.txt"));
  EXPECT_EQ(tmp.read("w/self.txt"), "keep me");
  // Rename takes full paths, whereas Copy takes names relative to the writable directory.
  EXPECT_TRUE(FileUtil::Rename(write() + "self.txt", write() + "./self.txt"));
  EXPECT_EQ(tmp.read("w/self.txt"), "keep me");
}

TEST_F(FileUtilTest, RenameMovesBetweenFullPathsReplacingTheTarget) {
  // The source lies outside the writable directory, which Rename accepts.
  tmp.write("download.tmp", "fresh");
  tmp.write("w/target.bin", "stale");
  EXPECT_TRUE(FileUtil::Rename(tmp.root() + "download.tmp", write() + "target.bin"));
  EXPECT_EQ(tmp.read("w/target.bin"), "fresh");
  EXPECT_FALSE(fs::exists(tmp.path() / "download.tmp"));

  // The source was moved away by the first call, so this one fails and must leave the existing
  // target as it is.
  EXPECT_FALSE(FileUtil::Rename(tmp.root() + "download.tmp", write() + "target.bin"));
  EXPECT_EQ(tmp.read("w/target.bin"), "fresh");

  // Captured from here on, so the count covers only the rename into a directory that does not
  // exist. That directory is not created, and the source stays in place.
  lhtest::LogCapture log;
  tmp.write("a.tmp", "a");
  EXPECT_FALSE(FileUtil::Rename(tmp.root() + "a.tmp", tmp.root() + "no/such/dir/a"));
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(fs::exists(tmp.path() / "a.tmp"));
}

TEST_F(FileUtilTest, ListingsOfFilesAndDirectories) {
  const std::string root = write() + "tree";
  lhtest::writeFile(root + "/top.txt", "x");
  // Made before the "a" directory, so the expected a-before-b order cannot come from the order of
  // creation.
  lhtest::writeFile(root + "/b/deep/in-deep.txt", "x");
  lhtest::writeFile(root + "/a/in-a.txt", "x");
  fs::create_directories(root + "/a/child");
  // Following this link would list the content of "a" a second time under "b/loop".
  fs::create_directory_symlink(root + "/a", root + "/b/loop");  // listed as neither

  // Only the files directly in the directory are listed. A trailing slash on the argument makes no
  // difference and is not doubled in the results.
  EXPECT_EQ(FileUtil::GetFileName(root), std::vector<std::string>{root + "/top.txt"});
  EXPECT_EQ(FileUtil::GetFileName(root + "/"), std::vector<std::string>{root + "/top.txt"});
  EXPECT_TRUE(FileUtil::GetFileName(root + "/nothing").empty());

  // Each directory comes right before its own subdirectories, and siblings are in name order: a,
  // a/child, b, b/deep.
  const std::vector<std::string> dirs{root + "/a", root + "/a/child", root + "/b",
                                      root + "/b/deep"};
  EXPECT_EQ(FileUtil::GetDirs(root), dirs);

  // The files of a level come before those of its subdirectories, so top.txt leads although "a"
  // sorts before it.
  const std::vector<std::string> all{root + "/top.txt", root + "/a/in-a.txt",
                                     root + "/b/deep/in-deep.txt"};
  EXPECT_EQ(FileUtil::GetAllFileName(root), all);

  // Unlike GetFileName, which answers an empty list, the two recursive listings throw for a
  // missing directory, so callers have to be ready for that.
  EXPECT_THROW(FileUtil::GetDirs(root + "/nothing"), fs::filesystem_error);
  EXPECT_THROW(FileUtil::GetAllFileName(root + "/nothing"), fs::filesystem_error);
}

TEST_F(FileUtilTest, DeleteDirsRemovesEverythingAndNotesEachDeletion) {
  const std::string dir = write() + "cache";
  lhtest::writeFile(dir + "/f1.txt", "x");
  lhtest::writeFile(dir + "/sub/f2.txt", "x");
  lhtest::LogCapture log;
  FileUtil::deleteDirs("cache");
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "w"));
  // The order is part of the check: subdirectories go first, then the files of the level, then the
  // directory itself. The lines carry full paths although the call was given only "cache".
  const std::vector<std::string> expected{
      "删除文件:" + dir + "/sub/f2.txt__over",
      "删除文件夹:" + dir + "/sub__over",
      "删除文件:" + dir + "/f1.txt__over",
      "删除文件夹:" + dir + "__over",
  };
  EXPECT_EQ(log.texts(LogLevel::Info), expected);

  log.clear();
  FileUtil::deleteDirs("cache");  // gone already: nothing happens
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilTest, DeleteDirsRemovesLinksWithoutEnteringThem) {
  tmp.write("outside/precious.txt", "keep");
  fs::create_directories(tmp.path() / "w/cache");
  fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "w/cache/link");
  // Two positions for a link: one inside the directory being deleted, and one whose own name is
  // passed to deleteDirs.
  fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "w/linked");

  lhtest::LogCapture log;
  FileUtil::deleteDirs("linked");  // a link is not a directory of ours
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "w/linked"));
  // The link inside "cache" is removed as an entry of its own, and the directory it points to
  // keeps its file.
  FileUtil::deleteDirs("cache");
  EXPECT_FALSE(fs::exists(tmp.path() / "w/cache"));
  EXPECT_EQ(tmp.read("outside/precious.txt"), "keep");
}

// Every write, copy and delete refuses names that could leave the writable
// directory, and does nothing.
TEST_F(FileUtilTest, NamesLeavingTheWritableDirectoryAreRefused) {
  tmp.write("victim.txt", "keep");
  fs::create_directories(tmp.path() / "victimdir");
  // A valid source for the copy towards an escaping destination. It must still be intact at the
  // end.
  tmp.write("w/inside.txt", "inside");

  const std::string absolute = tmp.root() + "victim.txt";
  // Besides plain climbs, the list has backslashes used as separators, "ok/.." that resolves to
  // the writable directory itself, and a name with a NUL inside. That last one needs its length of
  // 11, or the string would end after "in".
  const std::string names[] = {
      "../victim.txt", "a/../../victim.txt", "..",    "../victimdir",
      absolute,        "sub\\..\\..\\v",     "ok/..", std::string("in\0side.txt", 11),
  };
  struct Op {
    std::string name;                             // the operation as it appears in the log line
    std::function<bool(const std::string&)> run;  // false when refused
  } ops[] = {
      {"FileUtil.Save",
       [](const std::string& n) { return FileUtil::Save(std::string_view("x"), n); }},
      {"FileUtil.Save",
       [](const std::string& n) {
         MemoryStream s({'x'});
         return FileUtil::Save(&s, n);
       }},
      {"FileUtil.Copy", [](const std::string& n) { return FileUtil::Copy(n, "copy.txt"); }},
      {"FileUtil.Copy", [](const std::string& n) { return FileUtil::Copy("inside.txt", n); }},
      {"FileUtil.Fremove", [](const std::string& n) { return FileUtil::Fremove(n); }},
      {"FileUtil.deleteDirs",
       [](const std::string& n) {
         FileUtil::deleteDirs(n);
         // deleteDirs gives no result, so false is returned to fit the table, and the log and disk
         // checks decide.
         return false;
       }},
  };
  for (const auto& op : ops) {
    for (const auto& name : names) {
      SCOPED_TRACE(op.name + " with " + name);
      lhtest::LogCapture log;
      EXPECT_FALSE(op.run(name));
      const auto errors = log.texts(LogLevel::Error);
      // Exactly one line in total and exactly one error, so a refusal is neither silent nor
      // followed by messages from later steps.
      ASSERT_EQ(log.lines().size(), 1u);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(op.name), std::string::npos);
      // The log shows a NUL as the two characters \0, so that name has to be searched for in its
      // written-out form.
      const std::string shown = name.find('\0') == std::string::npos ? name : "in\\0side.txt";
      EXPECT_NE(errors[0].find(shown), std::string::npos) << errors[0];
    }
  }
  // Checked after all 48 combinations of six operations and eight names, so damage done by any one
  // of them would show here.
  EXPECT_EQ(tmp.read("victim.txt"), "keep");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "victimdir"));
  EXPECT_EQ(tmp.read("w/inside.txt"), "inside");
  EXPECT_FALSE(fs::exists(tmp.path() / "w/copy.txt"));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "w"));
}

TEST_F(FileUtilTest, NamesThatOnlyLookLikeEscapesAreAccepted) {
  lhtest::LogCapture log;
  // Only a whole path segment of ".." climbs. Dots within a longer segment, a segment of three
  // dots, a leading "./" and a doubled slash are ordinary.
  for (const std::string name : {"a..b.txt", "..hidden", "x/.../y.txt", "./here.txt", "v..//z"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FileUtil::Save(std::string_view("x"), name));
    EXPECT_TRUE(FileUtil::Copy(name, name + ".copy"));
    EXPECT_TRUE(FileUtil::Fremove(name + ".copy"));
  }
  EXPECT_TRUE(log.texts(LogLevel::Error).empty());
  EXPECT_TRUE(fs::exists(tmp.path() / "w/x/.../y.txt"));
}

// The storing calls are accepted without effect. Lookups then answer false, no value or 0.0f, so a
// stored 0.0f cannot be told from a missing key by getStorageFloat alone.
TEST(FileUtilStorage, KeyValueStorageIsAbsent) {
  FileUtil::saveWXBytesFile("f", {1, 2});
  FileUtil::setStorageString("k", "v");
  FileUtil::setStorageFloat("k", 2.5f);
  EXPECT_FALSE(FileUtil::hasWXBytesFile("f"));
  EXPECT_FALSE(FileUtil::readWXBytesFile("f").has_value());
  EXPECT_FALSE(FileUtil::hasStorageKey("k"));
  EXPECT_FALSE(FileUtil::getStorageString("k").has_value());
  EXPECT_EQ(FileUtil::getStorageFloat("k"), 0.0f);
  FileUtil::deleteStorageKey("k");
}

}  // namespace
