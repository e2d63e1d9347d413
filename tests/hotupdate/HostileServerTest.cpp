// Update runs against a server that sends more than can be valid, or drips: bodies are cut
// where they stop being valid, silent requests fail as time-outs, and the run goes on as it
// does after any failed request. Peak memory is bounded against the resident size before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PipelineFixture.h"
#include "hotupdate/VersionManifest.h"
#include "tests/support/HostileUpdatePeer.h"
#include "tests/support/MemoryHighWater.h"
#include "tests/support/TempDir.h"

namespace hotupdatetest {
namespace {

// What a run may add to the resident size, transfers, writer and sanitizer bookkeeping
// included; every hostile body here is larger than this by far.
constexpr std::int64_t kMemoryBudget = std::int64_t{48} << 20;
// What a server can push into loopback socket buffers before the host hangs up.
constexpr std::int64_t kSentBound = std::int64_t{32} << 20;

class HostileServerTest : public PipelineTest {
 protected:
  static void SetUpTestSuite() {
    PipelineTest::SetUpTestSuite();
    peer_ = new lhtest::HostileUpdatePeer(serverRoot_->path());
  }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
    PipelineTest::TearDownTestSuite();
  }

  void SetUp() override {
    PipelineTest::SetUp();
    ASSERT_TRUE(peer_ && peer_->started()) << "tests/peers/hostile_update_server.py did not start";
    renew();
  }

  // A new process with `settings` (besides the app version), served by the hostile peer.
  void renew(const nlohmann::json& settings = nlohmann::json::object()) {
    fresh("1.0.0");
    engine::Application::configure(engine::Settings::merge({{"version", "1.0.0"}}, settings));
    AppConst::UpdateResUrl = peer_->url(prefix_);
    AppConst::UpdateResUrl_mvd = peer_->url(prefix_);
  }

  void hostile(const std::string& name, const std::string& rules) {
    peer_->rules(prefix_.substr(1) + name, rules);
  }

  // The served requests of this test's file `name`, once there are `count` of them: the peer
  // notices a client that hung up only at its next write.
  std::vector<lhtest::HostileUpdatePeer::Served> served(const std::string& name,
                                                        std::size_t count) const {
    std::vector<lhtest::HostileUpdatePeer::Served> out;
    pumpUntil([&] {
      out.clear();
      for (const auto& s : peer_->served())
        if (s.path == prefix_.substr(1) + name) out.push_back(s);
      return out.size() >= count;
    });
    return out;
  }

  std::string listName() const {
    const auto payload = *UpdateMgr::binToString(lhtest::readFile(server_ / "v4/m_v_d"));
    return "info/vjbin" + std::string(HotUpdate::VersionManifest::fields(payload)[2]);
  }

  static std::size_t longestLine(const lhtest::LogCapture& log) {
    std::size_t longest = 0;
    for (const auto& line : log.lines()) longest = std::max(longest, line.text.size());
    return longest;
  }

  static inline lhtest::HostileUpdatePeer* peer_ = nullptr;
};

// An endless manifest is read no further than a manifest can be long, refused as too long
// without being logged, and asked for again; the second, good reply goes on to the update.
TEST_F(HostileServerTest, EndlessManifestIsCutRefusedAndAskedForAgain) {
  publish(1, {{"a", "a1"}}, "1.0.0.0", true);
  publish(2, {{"a", "a2"}});
  hostile("v4/m_v_d", R"({"mode": "endless", "times": 1})");

  lhtest::LogCapture log;
  lhtest::MemoryHighWater peak;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_LE(peak.growthBytes(), kMemoryBudget) << "resident before: " << peak.idleBytes();
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  EXPECT_EQ(r.count(PROGRESS_TAG::NotNetwork), 1u);
  EXPECT_TRUE(log.contains("获取字符串m_v_d过长："));
  EXPECT_LT(longestLine(log), 4096u);
  const auto manifests = served("v4/m_v_d", 2);
  ASSERT_EQ(manifests.size(), 2u);
  const auto& endless = manifests[0].mode == "endless" ? manifests[0] : manifests[1];
  EXPECT_EQ(endless.mode, "endless");
  EXPECT_LT(endless.sent, kSentBound);
  EXPECT_EQ(data.read("a"), "a2");
}

// A file list beyond its setting is not read on: the run ends with NotNetwork and fetches no
// file.
TEST_F(HostileServerTest, FileListBeyondItsBoundEndsTheRunWithNotNetwork) {
  publish(1, {{"a", "a1"}}, "1.0.0.0", true);
  publish(2, {{"a", "a2"}});
  const std::string list = listName();
  hostile(list, R"({"mode": "pad", "bytes": 268435456, "announce": false})");
  renew({{"hotupdate", {{"maxListBytes", 1 << 20}}}});

  lhtest::MemoryHighWater peak;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_LE(peak.growthBytes(), kMemoryBudget) << "resident before: " << peak.idleBytes();
  EXPECT_TRUE(r.completions.empty());
  EXPECT_EQ(r.progress.back().first, PROGRESS_TAG::NotNetwork);
  const auto lists = served(list, 1);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_LT(lists[0].sent, kSentBound);
  EXPECT_FALSE(exists("a"));
}

// A file whose body runs past its listed size (announced so or not) fails as a corrupt
// download as soon as it does; the others are written, and the reload fetches the two again.
TEST_F(HostileServerTest, FilesLongerThanListedFailAsCorruptAndTheReloadResumes) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  const std::map<std::string, std::string> files = {
      {"a.bin", std::string(170, 'a')}, {"b.bin", std::string(170, 'b')}, {"c.bin", "c"}};
  publish(2, files);
  const std::string a = "a.bin" + md5(files.at("a.bin"));
  const std::string b = "b.bin" + md5(files.at("b.bin"));
  hostile(a, R"({"mode": "pad", "bytes": 134217728, "announce": true, "times": 1})");
  hostile(b, R"({"mode": "endless", "times": 1})");

  lhtest::LogCapture log;
  lhtest::MemoryHighWater peak;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_LE(peak.growthBytes(), kMemoryBudget) << "resident before: " << peak.idleBytes();
  EXPECT_TRUE(r.completions.empty());
  EXPECT_EQ(r.progress.back().first, PROGRESS_TAG::NotNetwork);
  for (const auto& name : {a, b}) {
    const auto s = served(name, 1);
    ASSERT_EQ(s.size(), 1u) << name;
    EXPECT_LT(s[0].sent, kSentBound) << name;
  }
  EXPECT_TRUE(log.has("下载文件被破坏:a.bin"));
  EXPECT_TRUE(log.has("下载文件被破坏:b.bin"));
  EXPECT_FALSE(log.has("下载失败:a.bin"));
  EXPECT_FALSE(exists("a.bin"));
  EXPECT_FALSE(exists("b.bin"));
  EXPECT_EQ(data.read("c.bin"), "c");
  // The progress of an entry never passed its size.
  for (const auto& [tag, payload] : r.progress)
    if (tag == PROGRESS_TAG::UpdatePregress && payload) {
      EXPECT_LE((*payload)[0], (*payload)[1]);
    }

  renew();
  Reports again;
  start(again);
  ASSERT_TRUE(finish());
  EXPECT_EQ(again.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  EXPECT_EQ(data.read("a.bin"), files.at("a.bin"));
  EXPECT_EQ(data.read("b.bin"), files.at("b.bin"));
}

// A manifest that drips slower than the stall setting fails as a time-out and is asked for
// again, as any failed manifest request is; the update then goes on.
TEST_F(HostileServerTest, DrippingManifestTimesOutAndIsAskedForAgain) {
  publish(1, {{"a", "a1"}}, "1.0.0.0", true);
  publish(2, {{"a", "a2"}});
  hostile("v4/m_v_d", R"({"mode": "drip", "interval": 1.5, "times": 1})");
  renew({{"http", {{"stallTimeout", 0.5}}}});

  lhtest::LogCapture log;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  EXPECT_TRUE(log.contains("[HttpClient GetWWW] errorMessage:Request timeout"));
  EXPECT_TRUE(log.has("m_v_d:::403"));
  // Both requests, the dripping one and the good one (in the order they ended on the peer).
  const auto manifests = served("v4/m_v_d", 2);
  ASSERT_EQ(manifests.size(), 2u);
  EXPECT_TRUE(manifests[0].mode == "drip" || manifests[1].mode == "drip");
  EXPECT_EQ(data.read("a"), "a2");
}

// A dripping file fails as a failed download, and the queue goes on with the other files.
TEST_F(HostileServerTest, DrippingFileFailsAndTheOthersAreWritten) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  const std::map<std::string, std::string> files = {
      {"a.bin", "aaaa"}, {"b.bin", "bbbbbbbbbbbb"}, {"c.bin", "cccc"}};
  publish(2, files);
  hostile("b.bin" + md5(files.at("b.bin")), R"({"mode": "drip", "interval": 1.5})");
  renew({{"http", {{"stallTimeout", 0.5}}}});

  lhtest::LogCapture log;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_TRUE(r.completions.empty());
  EXPECT_EQ(r.progress.back().first, PROGRESS_TAG::NotNetwork);
  EXPECT_TRUE(log.has("下载失败:b.bin"));
  EXPECT_FALSE(exists("b.bin"));
  EXPECT_EQ(data.read("a.bin"), "aaaa");
  EXPECT_EQ(data.read("c.bin"), "cccc");
}

}  // namespace
}  // namespace hotupdatetest
