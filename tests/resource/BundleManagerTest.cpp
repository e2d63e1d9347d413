/*
 * Tests how the resource manager loads bundles, shares them between requests and counts references
 * to them. Setup writes a small dependency chain and loads the manifest; the tests then issue
 * requests, pump frames until the callbacks have run and read the manager's tables directly. A
 * request for an asset adds one reference to its bundle, and an unload takes one from the bundle
 * and from its dependencies. A bundle can be loaded and yet unavailable, when one of its
 * dependencies is gone, and many checks turn on that difference.
 */
#include "resource/ResourcesManager.h"
#include "tests/resource/BundleFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Core::Resource::AssetList;
using Core::Resource::LoadABType;
using Core::Resource::ResourcesManager;
using lhtest::pumpUntil;

// ui.ab depends on common.ab (and through it on base.ab); lone.ab has none.
class BundleManagerTest : public lhtest::BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    writeSimple("base.ab");
    writeSimple("common.ab", {"base.ab"});
    writeBundle("ui.ab",
                {{"hello", "text", "ui"},
                 {"Panel", "template", R"({"name":"Panel"})"},
                 {"Icon", "sprite", "", {{"w", 4}}}},
                {"common.ab", "base.ab"});
    writeSimple("lone.ab");
    // The list for ui.ab names its indirect dependency too, with common.ab first. That order
    // shapes the counts checked below, since base.ab is already loaded for common.ab when ui.ab
    // reaches it.
    writeManifest("main.mf", {{"base.ab", {}},
                              {"common.ab", {"base.ab"}},
                              {"ui.ab", {"common.ab", "base.ab"}},
                              {"lone.ab", {}}});
    rm = ResourcesManager::Instance();
    bool ready = false;
    rm->Initialize("android", "main.mf", [&](const std::string& n) {
      EXPECT_EQ(n, "main.mf");
      ready = true;
    });
    // Waits here because the callback writes to a local variable, and because the tests rely on
    // filled manifest tables.
    ASSERT_TRUE(pumpUntil([&] { return ready; }));
  }

  // Throws if the bundle is not in the table, so tests assert loaded() first where that is in
  // doubt.
  int count(const std::string& name) { return rm->mLoadedAssetBundles.at(name).mReferencedCount; }
  bool loaded(const std::string& name) { return rm->mLoadedAssetBundles.count(name) > 0; }
  // Loads `name` through one request and waits for it.
  void take(const std::string& name) {
    bool got = false;
    // Each call leaves one reference on the bundle, which the counts in the tests below include.
    rm->LoadAsset(
        name, {"hello"}, [&](const AssetList&) { got = true; }, LoadABType::GameObj, false);
    ASSERT_TRUE(pumpUntil([&] { return got; })) << name;
  }

  std::shared_ptr<ResourcesManager> rm;
};

TEST_F(BundleManagerTest, ManifestFillsTheTablesAndIsCountedOnce) {
  EXPECT_EQ(count("main.mf"), 1);
  // Reading the manifest loads none of the four bundles it lists.
  EXPECT_EQ(rm->mLoadedAssetBundles.size(), 1u);
  EXPECT_EQ(rm->allABNameMap.size(), 4u);
  EXPECT_EQ(rm->allDependenciesMap.count("lone.ab"), 0u) << "no entry without dependencies";
  EXPECT_EQ(rm->allDependenciesMap.at("ui.ab"), (std::vector<std::string>{"common.ab", "base.ab"}));
  // A name that the manifest lacks comes back unchanged, which lets unlisted bundles still be
  // requested.
  EXPECT_EQ(rm->GetRealAssetPath("unknown.ab"), "unknown.ab");
  EXPECT_TRUE(rm->mLoadRequests.empty());
  EXPECT_TRUE(rm->dependLoadRequests.empty());
  rm->clearInfo();
  EXPECT_TRUE(rm->allABNameMap.empty());
  EXPECT_TRUE(rm->allDependenciesMap.empty());
  EXPECT_TRUE(loaded("main.mf")) << "loaded bundles stay";
}

TEST_F(BundleManagerTest, ManifestLoadLogsItsFindings) {
  lhtest::LogCapture logs;
  bool ready = false;
  // Setup has already loaded this manifest, so the callback runs inside the call and no pump is
  // needed. The repeat still adds a reference, taking the count from 1 to 2.
  rm->Initialize("android", "main.mf", [&](const std::string&) { ready = true; });
  EXPECT_TRUE(ready) << "the manifest bundle is available: served at once";
  EXPECT_TRUE(logs.contains(" 初始化 Manifest：main.mf"));
  EXPECT_TRUE(logs.contains("这个manifest下有多少ab：main.mf -- 4"));
  EXPECT_EQ(count("main.mf"), 2);
}

TEST_F(BundleManagerTest, TwoRequestsInOneFrameShareOneLoad) {
  std::vector<std::string> order;
  rm->LoadAsset(
      "lone.ab", {"hello", "nothing"},
      [&](const AssetList& a) {
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0]->data(), "hi from lone.ab");
        EXPECT_EQ(a[1], nullptr) << "a missing asset leaves an empty slot";
        order.push_back("first");
      },
      LoadABType::GameObj, false);
  // An empty list of names asks for everything in the bundle, which here is the single asset
  // hello.
  rm->LoadAsset(
      "lone.ab", {},
      [&](const AssetList& a) {
        EXPECT_EQ(a.size(), 1u) << "all assets";
        order.push_back("second");
      },
      LoadABType::Obj, true);
  // Checked before any frame runs, while both requests are still queued under the one bundle name.
  EXPECT_EQ(rm->mLoadRequests.at("lone.ab").size(), 2u);
  EXPECT_EQ(rm->dependLoadRequests.size(), 1u) << "one file load";
  ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(count("lone.ab"), 2);
  EXPECT_TRUE(rm->mLoadRequests.empty());
}

TEST_F(BundleManagerTest, AvailableBundleIsServedBeforeLoadAssetReturns) {
  take("lone.ab");
  bool called = false;
  rm->LoadAsset(
      "lone.ab", {"hello"}, [&](const AssetList&) { called = true; }, LoadABType::GameObj, false);
  EXPECT_TRUE(called);
  EXPECT_EQ(count("lone.ab"), 2);
  // A scene request takes nothing from the bundle but still counts.
  AssetList got{nullptr};
  // The list starts with one null element, so finding it empty proves that the callback ran and
  // was handed nothing, although hello exists in the bundle.
  rm->LoadPrefab(
      "lone.ab", "hello", [&](const AssetList& a) { got = a; }, true);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(count("lone.ab"), 3);
}

TEST_F(BundleManagerTest, DependenciesLoadFirstAndAreReleasedWithTheBundle) {
  take("ui.ab");
  EXPECT_EQ(count("ui.ab"), 1);
  // The first load of a dependency adds no reference; only finding it already loaded does. So
  // common.ab stays at 0.
  EXPECT_EQ(count("common.ab"), 0);
  EXPECT_EQ(count("base.ab"), 1) << "loaded for common.ab, then counted by ui.ab's own walk";
  // The unload takes ui.ab from 1 to 0, common.ab from 0 to -1 and base.ab from 1 to 0. A bundle
  // at zero or below is dropped, so all three go.
  EXPECT_TRUE(rm->UnloadAssetBundle("ui.ab", false));
  EXPECT_FALSE(loaded("ui.ab"));
  EXPECT_FALSE(loaded("common.ab"));
  EXPECT_FALSE(loaded("base.ab"));
}

TEST_F(BundleManagerTest, LoadedDependencyGainsAReference) {
  take("common.ab");
  EXPECT_EQ(count("common.ab"), 1);
  take("ui.ab");
  // One reference from its own request and one because ui.ab found it already loaded.
  EXPECT_EQ(count("common.ab"), 2);
  EXPECT_EQ(count("base.ab"), 1) << "loaded by common.ab, counted by ui.ab";
  EXPECT_TRUE(rm->UnloadAssetBundle("ui.ab", false));
  EXPECT_EQ(count("common.ab"), 1);
  // base.ab fell to 0 with ui.ab, so common.ab is loaded but no longer available.
  EXPECT_FALSE(loaded("base.ab"));
  EXPECT_EQ(rm->GetLoadedAssetBundle("common.ab"), nullptr);
}

TEST_F(BundleManagerTest, UnloadWhileRequestsArePendingKeepsTheBundle) {
  // Starts as true, so a false at the end shows that the callback ran and the unload was refused.
  bool unloaded = true;
  rm->LoadAsset(
      "lone.ab", {"hello"},
      [&](const AssetList&) {
        // Still being served: its request list is pending.
        unloaded = rm->UnloadAssetBundle("lone.ab", true);
      },
      LoadABType::GameObj, false);
  // Waits for the list to empty and not just for the callback, because the request is counted
  // after its callback returns.
  ASSERT_TRUE(pumpUntil([&] { return rm->mLoadRequests.empty(); }));
  EXPECT_FALSE(unloaded);
  ASSERT_TRUE(loaded("lone.ab"));
  EXPECT_EQ(count("lone.ab"), 0) << "lowered to -1, then counted for the request";
}

// Instantiate, then release: the first callback's release drops ui.ab's dependencies, which
// leaves ui.ab unavailable while its list is still being served.
TEST_F(BundleManagerTest, ACallbackReleasingItsBundleDoesNotDropTheRestOfTheList) {
  std::vector<std::string> got;
  std::vector<bool> released;
  // All three requests are queued before a frame runs, so they are served from one list.
  for (int i = 0; i < 3; ++i) {
    rm->LoadAsset(
        "ui.ab", {"hello"},
        [&](const AssetList& a) {
          // The marker stands for an empty list or a null asset, so a request served without its
          // asset shows up in the comparison.
          got.push_back(a.size() == 1 && a[0] ? a[0]->data() : "<none>");
          released.push_back(rm->UnloadAssetBundle("ui.ab", false));
        },
        LoadABType::GameObj, false);
  }
  ASSERT_TRUE(pumpUntil([&] { return rm->mLoadRequests.empty(); }));
  EXPECT_EQ(got, (std::vector<std::string>{"ui", "ui", "ui"})) << "every request is served";
  EXPECT_EQ(released, (std::vector<bool>{false, false, false})) << "pending: the bundle stays";
  // The first release took common.ab from 0 to -1 and base.ab from 1 to 0. Neither had requests
  // pending, so unlike ui.ab they were dropped.
  EXPECT_FALSE(loaded("common.ab"));
  EXPECT_FALSE(loaded("base.ab"));
  ASSERT_TRUE(loaded("ui.ab"));
  // Each release found it available only the first time (then its dependencies were gone);
  // each request counts one: -1 + 3.
  EXPECT_EQ(count("ui.ab"), 2);
}

TEST_F(BundleManagerTest, UnloadingADependencyFirstMakesTheDependentUnavailable) {
  take("ui.ab");
  // Nothing stops a dependency from being unloaded under its dependent: its count is 0, as ui.ab
  // was the one to load it. A dependent must go first if it is to be released normally.
  EXPECT_TRUE(rm->UnloadAssetBundle("common.ab", false));
  EXPECT_TRUE(loaded("ui.ab"));
  EXPECT_EQ(rm->GetLoadedAssetBundle("ui.ab"), nullptr);
  EXPECT_FALSE(rm->UnloadAssetBundle("ui.ab", false));
  EXPECT_EQ(count("ui.ab"), 1) << "nothing changes while it is unavailable";
  std::shared_ptr<engine::AssetBundle> got;
  // No frame is pumped afterwards, so this shows only that the bundle is not delivered during the
  // call.
  rm->loadAssetsBundle(
      "ui.ab", [&](auto b) { got = b; }, LoadABType::GameObj);
  EXPECT_EQ(got, nullptr) << "not handed out at once";
}

TEST_F(BundleManagerTest, ThoroughUnloadReleasesTakenAssets) {
  std::shared_ptr<engine::Asset> sprite;
  // The vector is spelled out to choose the overload that takes several names; another takes a
  // single string.
  rm->LoadPrefab("ui.ab", std::vector<std::string>{"Icon"},
                 [&](const AssetList& a) { sprite = a.at(0); });
  ASSERT_TRUE(pumpUntil([&] { return sprite != nullptr; }));
  EXPECT_EQ(sprite->json()["w"], 4);
  // The test still holds the sprite, yet a thorough unload releases it. The pointer stays valid,
  // but the asset behind it is spent.
  EXPECT_TRUE(rm->UnloadAssetBundle("ui.ab", true));
  EXPECT_TRUE(sprite->released());
}

TEST_F(BundleManagerTest, MissingFileDropsItsRequestsAndLogs) {
  lhtest::LogCapture logs;
  bool called = false, preloaded = false, bundled = false;
  // Three ways of asking for a file that does not exist. The asset and bundle requests are dropped
  // without a callback, so their callers hear nothing; only the preload calls back.
  rm->LoadAsset(
      "ghost.ab", {"x"}, [&](const AssetList&) { called = true; }, LoadABType::GameObj, false);
  rm->loadAssetsBundle(
      "ghost2.ab", [&](auto) { bundled = true; }, LoadABType::GameObj);
  rm->PreLoadAssetsBundle(
      "ghost3.ab",
      [&](const std::string& n) {
        EXPECT_EQ(n, "ghost3.ab");
        preloaded = true;
      },
      LoadABType::GameObj);
  ASSERT_TRUE(
      pumpUntil([&] { return rm->mLoadRequests.empty() && rm->dependLoadRequests.empty(); }));
  EXPECT_FALSE(called);
  EXPECT_FALSE(bundled);
  EXPECT_TRUE(preloaded) << "the preload reports after a failed load too";
  EXPECT_TRUE(logs.has("OnLoadAsset--- error >>>ghost.ab"));
  EXPECT_TRUE(logs.contains("ghost.ab")) << "the engine's reason";
  EXPECT_FALSE(loaded("ghost.ab"));
}

TEST_F(BundleManagerTest, ManifestNamingAMissingBundleFailsItsDependents) {
  // The file of hud.ab is written, but gone.ab exists only as a name in the manifest.
  writeSimple("hud.ab", {"gone.ab"});
  writeManifest("two.mf", {{"gone.ab", {}}, {"hud.ab", {"gone.ab"}}});
  bool ready = false;
  rm->Initialize("android", "two.mf", [&](const std::string&) { ready = true; });
  ASSERT_TRUE(pumpUntil([&] { return ready; }));
  lhtest::LogCapture logs;
  bool called = false;
  rm->LoadAsset(
      "hud.ab", {"hello"}, [&](const AssetList&) { called = true; }, LoadABType::GameObj, false);
  ASSERT_TRUE(pumpUntil([&] { return rm->mLoadRequests.empty(); }));
  EXPECT_FALSE(called);
  EXPECT_TRUE(loaded("hud.ab")) << "its own file loads";
  // Loaded but not available: with gone.ab absent the request cannot be served and ends in the
  // error log.
  EXPECT_EQ(rm->GetLoadedAssetBundle("hud.ab"), nullptr);
  EXPECT_TRUE(logs.has("OnLoadAsset--- error >>>hud.ab"));
}

TEST_F(BundleManagerTest, CorruptBundleFileIsAFailedLoad) {
  {
    // The inner block closes the stream, so the bytes are on disk before the load. They begin like
    // a zip file, so the failure comes from reading the content and not from a missing file.
    std::ofstream out(bundlePath("lone.ab"), std::ios::binary | std::ios::trunc);
    out << "PK\x03\x04 truncated";
  }
  lhtest::LogCapture logs;
  bool called = false;
  rm->LoadAsset(
      "lone.ab", {"hello"}, [&](const AssetList&) { called = true; }, LoadABType::GameObj, false);
  ASSERT_TRUE(pumpUntil([&] { return rm->mLoadRequests.empty(); }));
  EXPECT_FALSE(called);
  EXPECT_FALSE(loaded("lone.ab"));
  EXPECT_TRUE(logs.has("OnLoadAsset--- error >>>lone.ab"));
}

TEST_F(BundleManagerTest, ScriptBundleLoadsThroughItsOwnManifest) {
  // The call below takes no names, so the files must be written under exactly the ones the manager
  // asks for.
  writeSimple("vesk/lw.ab");
  writeManifest("lu_mf.mfest", {{"vesk/lw.ab", {}}});
  std::shared_ptr<engine::AssetBundle> got;
  rm->initLuaAssetsBundle([&](std::shared_ptr<engine::AssetBundle> b) { got = b; });
  ASSERT_TRUE(pumpUntil([&] { return got != nullptr; }));
  EXPECT_EQ(rm->luaBundle, got);
  EXPECT_EQ(got->loadAsset("hello")->data(), "hi from vesk/lw.ab");
  EXPECT_EQ(count("lu_mf.mfest"), 1);
  EXPECT_EQ(count("vesk/lw.ab"), 0) << "a bundle load alone takes no reference";
}

TEST_F(BundleManagerTest, WritableCopyShadowsTheShippedBundle) {
  lhtest::TempDir shipped;
  Core::Resource::FileUtil::SetReadOnlyDirectory(shipped.root());
  auto shippedPath = shipped.path() / "android" / "lone.ab";
  std::filesystem::create_directories(shippedPath.parent_path());
  // A move, not a copy: afterwards lone.ab can be found only in the shipped directory.
  std::filesystem::rename(bundlePath("lone.ab"), shippedPath);
  writeBundle("extra.ab", {{"hello", "text", "shipped"}});
  std::filesystem::copy_file(bundlePath("extra.ab"), shipped.path() / "android" / "extra.ab");
  // Now extra.ab exists in both places with different text, which tells which copy was read. It is
  // not in the manifest and loads under its plain name.
  writeBundle("extra.ab", {{"hello", "text", "downloaded copy"}});
  std::map<std::string, std::string> texts;
  for (const char* name : {"lone.ab", "extra.ab"}) {
    // The name is captured by value because the callback may run after the loop variable is gone.
    rm->LoadAsset(
        name, {"hello"}, [&, name](const AssetList& a) { texts[name] = a.at(0)->data(); },
        LoadABType::GameObj, false);
  }
  ASSERT_TRUE(pumpUntil([&] { return texts.size() == 2; }));
  EXPECT_EQ(texts["lone.ab"], "hi from lone.ab") << "read from the packaged files";
  EXPECT_EQ(texts["extra.ab"], "downloaded copy");
  // The shipped directory is deleted when the test ends, and the fixture's teardown resets only
  // the writable one.
  Core::Resource::FileUtil::SetReadOnlyDirectory("");
}

}  // namespace
