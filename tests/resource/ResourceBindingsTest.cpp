/*
 * Runs small scripts against the published resource functions and checks their effect on a
 * temporary directory. The fixture points the write directory at "w" inside that directory before
 * publishing, so relative script paths resolve below it. Tests call eval where a script must
 * succeed and use the runtime directly where an error is expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "resource/FileUtil.h"
#include "resource/ResourceBindings.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Core::Resource::FileUtil;

namespace {

class ResourceBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Given without a trailing slash; the path cases below expect one between this directory and
    // the script's path.
    FileUtil::SetWriteDirectory(tmp.root() + "w");
    publishResource(rt);
  }
  // The write directory is set through a static call and not held by the fixture, so the path into
  // tmp is replaced before tmp goes away.
  void TearDown() override { FileUtil::SetWriteDirectory(""); }

  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    // Records a failure but does not stop, so the caller still gets a string, "<nil>" if the
    // script returned no text.
    EXPECT_TRUE(r.ok) << code << ": " << r.error;
    return r.text().value_or("<nil>");
  }
  fs::path w() const { return tmp.path() / "w"; }

  lhtest::TempDir tmp;
  script::Runtime rt;
};

TEST_F(ResourceBindingsTest, DirectoryTypesAndPathsAsScriptsSeeThem) {
  struct Case {
    std::string code;
    std::string expected;
  };
  const Case cases[] = {
      {"return Core.Resource.DirectoryType.ReadPath", "1"},
      {"return Core.Resource.DirectoryType.WritePath", "2"},
      {"return Core.Resource.DirectoryType.FixPath", "3"},
      {"return FileWarper.getWritePath('save/slot1')", tmp.root() + "w/save/slot1"},
      {"return FileWarper.getWritePath('')", tmp.root() + "w/"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
}

TEST_F(ResourceBindingsTest, ScriptsCreateCopyAndDeleteInsideTheWritableDirectory) {
  eval("FileWarper.createDir('save/slot1')");
  ASSERT_TRUE(fs::is_directory(w() / "save/slot1"));
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the script copies it.
  std::ofstream(w() / "save/slot1/data") << "progress";

  // The operations answer nothing to scripts.
  EXPECT_EQ(eval("return select('#', FileWarper.copyFile('save/slot1/data', 'backup/data'))"), "0");
  EXPECT_TRUE(fs::exists(w() / "backup/data"));
  eval("FileWarper.deleteFile('save/slot1/data')");
  EXPECT_FALSE(fs::exists(w() / "save/slot1/data"));
  eval("FileWarper.deleteDir('save')");
  EXPECT_FALSE(fs::exists(w() / "save"));
  EXPECT_TRUE(fs::exists(w() / "backup/data"));

  // Failures stay failures of the operation, not script errors.
  lhtest::LogCapture log;
  eval("FileWarper.copyFile('missing', 'elsewhere')");
  eval("FileWarper.deleteFile('missing')");
  eval("FileWarper.deleteDir('missing')");
  eval("FileWarper.createDir('../outside')");
  // "../outside" seen from "w" would land directly in the temporary directory, so that is where to
  // look for an escape.
  EXPECT_FALSE(fs::exists(tmp.path() / "outside"));
  EXPECT_TRUE(log.contains("FileWarper.createDir"));
}

TEST_F(ResourceBindingsTest, WrongArgumentsAreScriptErrors) {
  struct Case {
    const char* call;
    const char* fragment;
  };
  const Case cases[] = {
      {"FileWarper.getWritePath()", "bad argument #1 to 'getWritePath'"},
      {"FileWarper.copyFile('only one')", "bad argument #2 to 'copyFile'"},
      {"FileWarper.createDir({})", "bad argument #1 to 'createDir' (string expected, got table)"},
  };
  for (const Case& c : cases) {
    // Not through eval, which would count the expected script error as a test failure.
    auto r = rt.doString(c.call, "=test");
    EXPECT_FALSE(r.ok) << c.call;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
}

}  // namespace
