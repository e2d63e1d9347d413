#include <fstream>
#include <sstream>

#include "tests/resource/BundleFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using lhtest::BundleFixture;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class BundleArchiveTest : public BundleFixture {};

TEST_F(BundleArchiveTest, EveryKindOfAssetRoundTrips) {
  writeBundle("all.ab",
              {{"note", "text", "héllo"},
               {"blob", "bytes", std::string("\0\x01\xff", 3)},
               {"Crate", "template", R"({"name":"Crate","children":[{"name":"Lid"}]})"},
               {"Level1", "scene", R"({"objects":[{"name":"Ground"}]})"},
               {"Icon", "sprite", "", {{"width", 32}, {"atlas", "ui"}}},
               {"Boom", "audio", "", {{"length", 1.5}}},
               {"Metal", "material", "", {{"shader", "Standard"}}}},
              {"common.ab"});
  std::string error;
  auto b = engine::AssetBundle::loadFromFile("file://" + bundlePath("all.ab"), &error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->name(), "all.ab");
  EXPECT_EQ(b->dependencies(), std::vector<std::string>{"common.ab"});
  EXPECT_EQ(b->getAllAssetNames().size(), 7u);
  EXPECT_EQ(b->getAllScenePaths(), std::vector<std::string>{"Level1"});
  EXPECT_EQ(b->loadAsset("note")->data(), "héllo");
  EXPECT_EQ(b->loadAsset("blob")->data(), std::string("\0\x01\xff", 3));
  auto crate = b->loadAsset("Crate");
  EXPECT_TRUE(crate->isTemplate());
  EXPECT_EQ(crate->json()["children"][0]["name"], "Lid");
  EXPECT_EQ(b->loadAsset("Icon")->json()["atlas"], "ui");
  EXPECT_EQ(b->loadAsset("Boom")->kind(), engine::Asset::Kind::Audio);
  EXPECT_EQ(b->loadAsset("Metal")->json()["shader"], "Standard");
  EXPECT_EQ(b->loadAsset("missing"), nullptr);
  EXPECT_EQ(b->loadAsset("note"), b->loadAsset("note")) << "a taken asset is handed out again";
  // Its scene is known to the scene manager by name.
  auto idx = engine::AssetBundle::sceneBuildIndex("Level1");
  ASSERT_TRUE(idx.has_value());
  ASSERT_TRUE(engine::SceneManager::loadScene("Level1"));
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "Level1");
  EXPECT_EQ(engine::SceneManager::activeScene().rootGameObjects().at(0)->name(), "Ground");
}

TEST_F(BundleArchiveTest, UnloadReleasesTakenAssetsOnlyWhenAsked) {
  writeBundle("a.ab", {{"x", "text", "one"}, {"y", "text", "two"}});
  std::string error;
  auto kept = engine::AssetBundle::loadFromFile(bundlePath("a.ab"), &error);
  auto gone = engine::AssetBundle::loadFromFile(bundlePath("a.ab"), &error);
  ASSERT_TRUE(kept && gone) << error;
  auto x1 = kept->loadAsset("x");
  auto x2 = gone->loadAsset("x");
  kept->unload(false);
  gone->unload(true);
  EXPECT_FALSE(x1->released());
  EXPECT_EQ(x1->data(), "one");
  EXPECT_TRUE(x2->released());
  EXPECT_EQ(x2->data(), "");
  EXPECT_EQ(kept->loadAsset("y"), nullptr);
  EXPECT_TRUE(kept->loadAllAssets().empty());
}

TEST_F(BundleArchiveTest, WriterOutputIsByteIdentical) {
  writeBundle("a.ab", {{"b", "text", "2"}, {"a", "text", "1"}});
  const std::string first = slurp(bundlePath("a.ab"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a different wall second
  writeBundle("a.ab", {{"b", "text", "2"}, {"a", "text", "1"}});
  EXPECT_EQ(first, slurp(bundlePath("a.ab")));
}

TEST_F(BundleArchiveTest, DamagedFilesAreRefusedWithAReason) {
  writeBundle("good.ab", {{"big", "text", std::string(4000, 'q') + "tail"}});
  const std::string good = slurp(bundlePath("good.ab"));
  std::string flipped = good;
  // Inside the first entry's compressed data (local header is 30 bytes + name).
  flipped[30 + std::string("assets/big").size() + 5] ^= 0x55;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not an archive", "hello, I am not a zip file at all"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"damaged entry", flipped},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::AssetBundle::read(c.bytes, &error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(engine::AssetBundle::readFile(bundlePath("nope.ab"), &error));
  EXPECT_NE(error.find("nope.ab"), std::string::npos) << error;
}

TEST_F(BundleArchiveTest, IndexReaderRejectsMalformedIndexes) {
  const char* bad[] = {
      "[]",
      R"({"format":2,"name":"a","assets":[]})",
      R"({"format":1,"assets":[]})",
      R"({"format":1,"name":"a"})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"video","entry":"e"}]})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"text"}]})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"sprite","properties":3}]})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"sprite"},{"name":"x","type":"audio"}]})",
      R"({"format":1,"name":"a","dependencies":"b","assets":[]})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(engine::AssetBundleIndex::parse(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  auto ok = engine::AssetBundleIndex::parse(
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"sprite"}]})", &error);
  ASSERT_TRUE(ok.has_value()) << error;
  EXPECT_EQ(ok->assets.at(0).kind, engine::AssetBundleIndex::Kind::Sprite);
}

TEST_F(BundleArchiveTest, AsyncLoadCompletesOnTheMainLoop) {
  writeSimple("s.ab");
  auto req = engine::AssetBundleCreateRequest::start(bundlePath("s.ab"));
  auto bad = engine::AssetBundleCreateRequest::start(bundlePath("missing.ab"));
  EXPECT_FALSE(req->isDone()) << "completion waits for a frame";
  ASSERT_TRUE(lhtest::pumpUntil([&] { return req->isDone() && bad->isDone(); }));
  ASSERT_NE(req->assetBundle(), nullptr) << req->error();
  EXPECT_EQ(req->assetBundle()->loadAsset("hello")->data(), "hi from s.ab");
  EXPECT_EQ(bad->assetBundle(), nullptr);
  EXPECT_NE(bad->error().find("missing.ab"), std::string::npos);
}

}  // namespace
