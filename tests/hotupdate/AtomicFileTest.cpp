/*
 * Checks that AtomicFile::replace swaps in the whole new content, refuses names that lead out of
 * the write directory, and keeps the old content when it fails. The fixture makes the subdirectory
 * w of its own temporary directory the write directory, so a name that climbs one level too far
 * would still land where the test can look for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hotupdate/AtomicFile.h"
#include "resource/FileUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using HotUpdate::AtomicFile;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core::Resource::FileUtil::SetWriteDirectory(dir.path().string() + "/w/");
  }
  void TearDown() override { Core::Resource::FileUtil::SetWriteDirectory(""); }

  fs::path at(const std::string& name) const { return dir.path() / "w" / name; }
  // Counts the entries of tmp. A missing tmp, or a plain file of that name, counts as 0, because
  // directory_iterator would throw on either.
  std::size_t scratchFiles() const {
    if (!fs::is_directory(at("tmp"))) return 0;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(at("tmp")), fs::directory_iterator()));
  }

  lhtest::TempDir dir;
};

TEST_F(AtomicFileTest, ReplacesWholeAndLeavesNoScratchFile) {
  // The old content is much longer than "new", so writing over it without truncating would leave a
  // tail of 'o' characters.
  lhtest::writeFile(at("a/b.lu"), std::string(10000, 'o'));
  ASSERT_TRUE(AtomicFile::replace("a/b.lu", "new", "tmp"));
  EXPECT_EQ(lhtest::readFile(at("a/b.lu")), "new");
  // The explicit length 3 keeps the zero bytes, and the parents deep/er do not exist yet.
  ASSERT_TRUE(AtomicFile::replace("deep/er/c", std::string("\0x\0", 3), "tmp"));
  EXPECT_EQ(lhtest::readFile(at("deep/er/c")), std::string("\0x\0", 3));
  EXPECT_EQ(scratchFiles(), 0u);
}

TEST_F(AtomicFileTest, NamesOutsideTheWritableDirectoryAreRefused) {
  lhtest::LogCapture log;
  for (const char* name : {"../out", "/abs", "a\\b", "x/../../out", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(AtomicFile::replace(name, "x", "tmp"));
  }
  EXPECT_FALSE(AtomicFile::replace("fine", "x", "../tmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
  EXPECT_FALSE(fs::exists(at("fine")));
  EXPECT_TRUE(log.contains("refused a name outside the writable directory"));
}

// A write that cannot finish leaves the old file as it was.
TEST_F(AtomicFileTest, AFailedReplacementKeepsTheOldContent) {
  lhtest::writeFile(at("keep"), "old");
  lhtest::writeFile(at("tmp"), "a file where the scratch directory should be");
  EXPECT_FALSE(AtomicFile::replace("keep", "new", "tmp"));
  EXPECT_EQ(lhtest::readFile(at("keep")), "old");

  fs::remove(at("tmp"));
  fs::create_directories(at("adir/inner"));
  EXPECT_FALSE(AtomicFile::replace("adir", "new", "tmp"));  // a directory is not replaced
  EXPECT_TRUE(fs::is_directory(at("adir/inner")));
  EXPECT_EQ(scratchFiles(), 0u);
}

}  // namespace
