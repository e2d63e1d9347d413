#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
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

// A file handed over in pieces from another thread: the pieces reach the scratch file as they
// come, the writer never holds much more than its bound, and the digest of the whole decides.
TEST_F(DownloadWriterTest, StreamsAreWrittenPieceByPieceWithinTheBound) {
  constexpr std::size_t kBound = 64 * 1024;
  constexpr std::size_t kPiece = 16 * 1024;
  std::string body;
  for (int i = 0; i < 400; ++i) body += std::string(kPiece, static_cast<char>('a' + i % 26));
  DownloadWriter writer("_tmp", kBound);
  struct Case {
    const char* name;
    std::string md5;
    Outcome outcome;
  };
  for (const Case& c : {Case{"s/whole.ab", md5(body), Outcome::Written},
                        Case{"s/corrupt.ab", md5("something else"), Outcome::Corrupt},
                        Case{"../s/outside.ab", md5(body), Outcome::Failed}}) {
    SCOPED_TRACE(c.name);
    auto stream = writer.open(c.name, c.md5);
    std::size_t mostPending = 0;
    bool refused = false;
    std::thread transfer([&] {
      for (std::size_t at = 0; at < body.size(); at += kPiece) {
        mostPending = std::max(mostPending, writer.pendingBytes());
        if (!stream->append(std::string_view(body).substr(at, kPiece))) {
          refused = true;
          return;
        }
      }
    });
    transfer.join();
    EXPECT_LE(mostPending, kBound + kPiece);
    EXPECT_EQ(refused, c.outcome == Outcome::Failed);  // a file that cannot be written stops it
    EXPECT_EQ(writer.finish(stream), c.outcome);
  }
  EXPECT_TRUE(data.read("s/whole.ab") == body);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "s/corrupt.ab"));
  EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "s/outside.ab"));

  // A stream let go unfinished (a failed transfer) leaves nothing, not even its scratch file.
  {
    auto dropped = writer.open("s/dropped.ab", md5(body));
    ASSERT_TRUE(dropped->append(body));
  }
  writer.wait();
  EXPECT_FALSE(std::filesystem::exists(data.path() / "s/dropped.ab"));
  EXPECT_TRUE(std::filesystem::is_empty(data.path() / "_tmp"));
}

// A transfer waiting for room when the writer goes is let go at once, with a refusal.
TEST_F(DownloadWriterTest, AWaitingStreamIsRefusedWhenTheWriterGoes) {
  auto writer = std::make_unique<DownloadWriter>("_tmp", 1024);
  auto stream = writer->open("w/a", "");
  std::atomic<bool> refused{false};
  std::thread transfer([&] {
    const std::string piece(1024, 'x');
    while (!refused) refused = !stream->append(piece);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  writer.reset();
  transfer.join();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(stream->append("more"));
  stream.reset();
  EXPECT_FALSE(std::filesystem::exists(data.path() / "w/a"));
}

}  // namespace
}  // namespace hotupdatetest
