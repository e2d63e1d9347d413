/*
 * Checks that a module's entry point is found by file and symbol name, that a symbol the process
 * already holds is returned without opening a file, and that failure gives null plus a text saying
 * which step failed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "host/LoadableModule.h"

namespace {

using Entry = int (*)();

TEST(LoadableModule, OpensTheModuleBesideTheExecutableAndReturnsItsEntry) {
  std::string error;
  void* entry = host::loadModuleEntry("host-test-module.so", "lh_test_module_entry", &error);
  ASSERT_NE(entry, nullptr) << error;
  EXPECT_EQ(reinterpret_cast<Entry>(entry)(), 42);
  // Asked again, the same code: the module stays open.
  EXPECT_EQ(host::loadModuleEntry("host-test-module.so", "lh_test_module_entry", &error), entry);
}

TEST(LoadableModule, AnEntryTheProcessAlreadyHoldsNeedsNoFile) {
  std::string error;
  void* entry = host::loadModuleEntry("no-such-module.so", "getpid", &error);
  EXPECT_EQ(entry, reinterpret_cast<void*>(&getpid));
  EXPECT_EQ(error, "");
}

TEST(LoadableModule, FailuresNameTheModule) {
  struct Case {
    const char* file;
    const char* entry;
    const char* says;
  };
  const Case cases[] = {
      {"no-such-module.so", "lh_no_such_entry", "cannot open the module no-such-module.so: "},
      {"host-test-module.so", "lh_no_such_entry", "has no lh_no_such_entry"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(host::loadModuleEntry(c.file, c.entry, &error), nullptr) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The text expected of the second case leaves the file name out, so this check is what holds a
    // failed symbol lookup, after the module has opened, to naming its module.
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
  }
}

}  // namespace
