#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "HotUpdateFixture.h"
#include "hotupdate/DownloadWriter.h"
#include "resource/Utils.h"
#include "tests/support/TempDir.h"

namespace hotupdatetest {
namespace {

using HotUpdate::DownloadWriter;
using Outcome = DownloadWriter::Outcome;

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class DownloadWriterTest : public LocalStateTest {
 protected:
  std::string md5(const std::string& s) { return Core::Resource::Utils::Md5(s); }
};

// Results come back on the main thread in the order the files were handed over; a digest that
// does not match writes nothing; a replacement lands after the writes before it.
TEST_F(DownloadWriterTest, WritesInOrderAndReportsOnTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::pair<std::string, Outcome>> results;
  bool offMain = false;
  DownloadWriter writer("_tmp");
  auto record = [&](std::string name) {
    return [&, name](Outcome o) {
      offMain |= std::this_thread::get_id() != mainThread;
      results.emplace_back(name, o);
    };
  };
  writer.write("a/one.ab", md5("one"), bytesOf("one"), record("one"));
  writer.write("a/bad.ab", md5("expected"), bytesOf("served"), record("bad"));
  writer.write("a/two.ab", md5("two"), bytesOf("two"), record("two"));
  writer.replace("a/two.ab", "replaced", record("list"));
  writer.write("../out.ab", md5("x"), bytesOf("x"), record("outside"));
  ASSERT_TRUE(lhtest::pumpUntil([&] { return results.size() == 5; }));

  EXPECT_FALSE(offMain);
  EXPECT_EQ(results, (std::vector<std::pair<std::string, Outcome>>{{"one", Outcome::Written},
                                                                   {"bad", Outcome::Corrupt},
                                                                   {"two", Outcome::Written},
                                                                   {"list", Outcome::Written},
                                                                   {"outside", Outcome::Failed}}));
  EXPECT_EQ(data.read("a/one.ab"), "one");
  EXPECT_FALSE(std::filesystem::exists(data.path() / "a/bad.ab"));
  EXPECT_EQ(data.read("a/two.ab"), "replaced");
  EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "out.ab"));
}

// wait() returns once the disk holds everything handed over, before any result has run.
TEST_F(DownloadWriterTest, WaitBlocksUntilEverythingIsOnDisk) {
  DownloadWriter writer("_tmp");
  int ran = 0;
  for (int i = 0; i < 50; ++i) {
    const std::string body(64 * 1024, static_cast<char>('a' + i % 26));
    writer.write("f/" + std::to_string(i), md5(body), bytesOf(body), [&](Outcome) { ++ran; });
  }
  writer.wait();
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(data.read(("f/" + std::to_string(i))).size(), 64u * 1024) << i;
  EXPECT_EQ(ran, 0);
  ASSERT_TRUE(lhtest::pumpUntil([&] { return ran == 50; }));
}

// A writer going away mid-way drops what waits: no result runs for it, and every file on disk
// is whole. Whether files still wait when it goes depends on the pace of the two threads (a
// sanitizer slows the copies more than the digest), so rounds repeat until one drops some;
// each round checks what it left.
TEST_F(DownloadWriterTest, DestroyedWriterDropsWhatWaitsAndLeavesWholeFiles) {
  const std::string body(256 * 1024, 'z');
  const std::string digest = md5(body);
  // Handing over is a plain copy, far quicker than a digest and a write: most files still wait
  // when the writer goes.
  const std::vector<std::uint8_t> bytes = bytesOf(body);
  bool dropped = false;
  for (int round = 0; round < 10 && !dropped; ++round) {
    SCOPED_TRACE(round);
    const std::string dir = "g" + std::to_string(round) + "/";
    int ran = 0;
    {
      DownloadWriter writer("_tmp");
      for (int i = 0; i < 40; ++i)
        writer.write(dir + std::to_string(i), digest, bytes, [&](Outcome) { ++ran; });
    }
    for (int i = 0; i < 5; ++i) engine::Engine::instance().step(1.0 / 30);
    int onDisk = 0;
    for (int i = 0; i < 40; ++i) {
      const auto file = data.path() / (dir + std::to_string(i));
      if (!std::filesystem::exists(file)) continue;
      ++onDisk;
      EXPECT_EQ(lhtest::readFile(file), body) << i;
    }
    EXPECT_EQ(ran, onDisk);
    dropped = onDisk < 40;
  }
  EXPECT_TRUE(dropped) << "in no round did a file still wait when the writer went";
}

}  // namespace
}  // namespace hotupdatetest
