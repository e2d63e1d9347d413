// A small bundle whose assets all name one large entry: it inflates that entry once, holds one
// copy however many assets share it, and a bundle inflating more than its setting fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/AssetBundleWriter.h"
#include "engine/Engine.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;
constexpr std::size_t kEntryBytes = 64 * kMiB;
constexpr int kAssets = 24;

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::size_t statusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stoull(line.substr(key.size() + 1)) * 1024;
  return 0;
}

// Starts the peak-resident figure again from what is resident now.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class BundleBombTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    // 24 byte assets, all naming one entry of 64 MiB of zeros: a file of well under 1 MiB.
    engine::AssetBundleIndex index;
    index.name = "bomb.ab";
    for (int i = 0; i < kAssets; ++i)
      index.assets.push_back(
          {"a" + std::to_string(i), engine::AssetBundleIndex::Kind::Bytes, "zeros", {}});
    std::string error;
    std::map<std::string, std::string> entries{{"zeros", std::string(kEntryBytes, '\0')}};
    ASSERT_TRUE(engine::AssetBundleWriter::write(path(), index, entries, &error)) << error;
    ASSERT_LT(std::filesystem::file_size(path()), kMiB);
  }
  void TearDown() override { engine::Engine::reset(); }

  std::string path() const { return (dir.path() / "bomb.ab").string(); }

  lhtest::TempDir dir;
};

}  // namespace

TEST_F(BundleBombTest, AssetsNamingOneEntryShareOneCopyOfIt) {
  engine::Application::configure({{"bundle.maxInflatedMiB", 128}});
  resetPeak();
  const std::size_t idle = statusBytes("VmRSS");
  std::string error;
  auto bundle = engine::AssetBundle::loadFromFile(path(), &error);
  ASSERT_NE(bundle, nullptr) << error;
  const auto assets = bundle->loadAllAssets();
  ASSERT_EQ(assets.size(), std::size_t(kAssets));
  for (const auto& a : assets) {
    EXPECT_EQ(a->data().size(), kEntryBytes);
    EXPECT_EQ(&a->data(), &assets.front()->data()) << a->name() << " holds its own copy";
  }
  // One inflated copy, with room for the archive and the reader's buffers; a copy per asset
  // would be 24 times the entry.
  const std::size_t budget = kEntryBytes + 48 * kMiB;
  EXPECT_LE(statusBytes("VmHWM"), idle + budget)
      << "peak " << (statusBytes("VmHWM") - idle) / kMiB << " MiB above idle";
}

TEST_F(BundleBombTest, ABundleInflatingPastItsSettingFails) {
  struct Case {
    long long limitMiB;
    bool loads;
  };
  // The shared entry counts once: 64 MiB fits in 65 and not in 63.
  for (const Case c : {Case{63, false}, Case{65, true}}) {
    SCOPED_TRACE(c.limitMiB);
    engine::Application::configure({{"bundle.maxInflatedMiB", c.limitMiB}});
    std::string error;
    auto bundle = engine::AssetBundle::loadFromFile(path(), &error);
    EXPECT_EQ(bundle != nullptr, c.loads) << error;
    if (!c.loads) {
      EXPECT_NE(error.find("bundle inflates beyond 63 MiB (setting bundle.maxInflatedMiB)"),
                std::string::npos)
          << error;
    }
  }
}

TEST_F(BundleBombTest, TemplatesShareOneDocumentAndEachFurtherSceneCopyIsCounted) {
  // One 1 MiB scene entry: every scene registered from it is a copy of its own.
  const std::string scene = R"({"objects":[],"pad":")" + std::string(kMiB, 'x') + "\"}";
  const auto write = [&](const std::string& file, int scenes) {
    engine::AssetBundleIndex index;
    index.name = file;
    for (int i = 0; i < 4; ++i)
      index.assets.push_back(
          {"t" + std::to_string(i), engine::AssetBundleIndex::Kind::Template, "prefab", {}});
    for (int i = 0; i < scenes; ++i)
      index.assets.push_back(
          {"s" + std::to_string(i), engine::AssetBundleIndex::Kind::Scene, "scene", {}});
    std::string error;
    const std::string at = (dir.path() / file).string();
    EXPECT_TRUE(engine::AssetBundleWriter::write(
        at, index, {{"prefab", R"({"name":"Coin"})"}, {"scene", scene}}, &error))
        << error;
    return at;
  };
  engine::Application::configure({{"bundle.maxInflatedMiB", 4}});
  std::string error;
  auto bundle = engine::AssetBundle::loadFromFile(write("few.ab", 3), &error);
  ASSERT_NE(bundle, nullptr) << error;
  const auto first = bundle->loadAsset("t0");
  for (const char* name : {"t1", "t2", "t3"})
    EXPECT_EQ(&bundle->loadAsset(name)->json(), &first->json()) << name;
  EXPECT_EQ(first->json()["name"], "Coin");

  EXPECT_EQ(engine::AssetBundle::loadFromFile(write("many.ab", 8), &error), nullptr);
  EXPECT_NE(error.find("bundle inflates beyond 4 MiB"), std::string::npos) << error;
}
