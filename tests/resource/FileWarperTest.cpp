/*
 * Runs FileWarper's directory and file operations inside a temporary writable directory and judges
 * them by what is on disk and in the log. Copying and deleting are logged under FileUtil's
 * operation names, while createDir reports refusals under its own. The writable root is static, so
 * the fixture sets it for each test and empties it afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "resource/FileUtil.h"
#include "resource/FileWarper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Core::Resource::FileUtil;
using engine::LogLevel;

namespace {

class FileWarperTest : public ::testing::Test {
 protected:
  // Sets the root only. A test that writes there directly has to create the directory first.
  void SetUp() override { FileUtil::SetWriteDirectory(tmp.root() + "w"); }
  void TearDown() override { FileUtil::SetWriteDirectory(""); }
  fs::path w() const { return tmp.path() / "w"; }

  lhtest::TempDir tmp;
};

TEST_F(FileWarperTest, ScriptFileOperationsWorkInsideTheWritableDirectory) {
  EXPECT_EQ(FileWarper::getWritePath("save/slot1"), tmp.root() + "w/save/slot1");

  FileWarper::createDir("save/slot1");
  EXPECT_TRUE(fs::is_directory(w() / "save/slot1"));
  FileWarper::createDir("save/slot1");  // already there: fine
  EXPECT_TRUE(fs::is_directory(w() / "save/slot1"));

  // Works because createDir has already made the levels above, as an ofstream creates no
  // directories.
  std::ofstream(w() / "save/slot1/data") << "progress";
  FileWarper::copyFile("save/slot1/data", "backup/data");
  EXPECT_TRUE(fs::exists(w() / "backup/data"));

  FileWarper::deleteFile("save/slot1/data");
  EXPECT_FALSE(fs::exists(w() / "save/slot1/data"));

  // Removes the whole subtree including the empty slot1, while the copy under "backup" stays.
  FileWarper::deleteDir("save");
  EXPECT_FALSE(fs::exists(w() / "save"));
  EXPECT_TRUE(fs::exists(w() / "backup/data"));
}

TEST_F(FileWarperTest, EscapingNamesDoNothingAndLogOnce) {
  std::ofstream(tmp.path() / "victim") << "keep";
  struct Case {
    std::string operation;
    std::function<void()> run;
  } cases[] = {
      {"FileWarper.createDir", [] { FileWarper::createDir("../made"); }},
      {"FileWarper.createDir", [] { FileWarper::createDir("/tmp/made-by-test\\x"); }},
      {"FileUtil.Copy", [] { FileWarper::copyFile("../victim", "stolen"); }},
      {"FileUtil.Fremove", [] { FileWarper::deleteFile("../victim"); }},
      {"FileUtil.deleteDirs", [] { FileWarper::deleteDir(".."); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // One capture per case, so exactly one line is expected each time.
    lhtest::LogCapture log;
    c.run();
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.operation), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(fs::exists(tmp.path() / "victim"));
  EXPECT_FALSE(fs::exists(tmp.path() / "made"));
  EXPECT_FALSE(fs::exists(w() / "stolen"));
}

TEST_F(FileWarperTest, CreateDirOverAFileLogsInsteadOfThrowing) {
  fs::create_directories(w());
  std::ofstream(w() / "plain") << "x";
  lhtest::LogCapture log;
  // "plain" is a file and cannot hold a subdirectory. The failure must end as one warning and must
  // not reach the caller as an exception.
  EXPECT_NO_THROW(FileWarper::createDir("plain/sub"));
  EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

}  // namespace
