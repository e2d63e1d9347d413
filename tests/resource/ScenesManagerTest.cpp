/*
 * Drives scene loading, the script functions for bundles and the object pool against bundles
 * written for the tests. Loads finish in later frames, so a test starts one, pumps frames until a
 * callback or flag reports the end, and then checks state. Callbacks write to locals captured by
 * reference, so a load has to be over before its test function returns. The script fixture extends
 * the scene fixture and passes global function names where the C++ tests pass lambdas.
 */
#include "bind/EngineTypes.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "host/LuaEnvSingleton.h"
#include "resource/EzResourceManager.h"
#include "resource/ResourceWaperBindings.h"
#include "resource/ResourcesManager.h"
#include "resource/ScenesManager.h"
#include "tests/resource/BundleFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Core::Resource::ScenesManager;
using lhtest::pumpUntil;

class ScenesManagerTest : public lhtest::BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    // One bundle with a scene, a template and a text, so the script tests can take different kinds
    // of asset from the same file.
    writeBundle("arena.ab", {{"Arena", "scene", R"({"objects":[{"name":"Floor"}]})"},
                             {"Crate", "template", R"({"name":"Crate"})"},
                             {"Motd", "text", "welcome"}});
    sm = ScenesManager::Instance();
  }
  std::shared_ptr<ScenesManager> sm;
};

TEST_F(ScenesManagerTest, LoadsTheLowerCaseBundleThenTheSceneWithProgress) {
  std::vector<double> progress;
  int loaded = 0;
  auto marker = engine::GameObject::create("Param");
  // The mixed-case name "ArenA" has to find the file arena.ab, while the scene name inside the
  // bundle is passed as written.
  sm->CreateScene(
      "ArenA", "Arena",
      [&](const ScenesManager::Params& p) {
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0], marker);
        ++loaded;
      },
      [&](double v) { progress.push_back(v); }, {marker});
  // The flag is already set when CreateScene returns, and the completion needs frames to be pumped
  // first. This is what lets a second call be refused.
  EXPECT_TRUE(sm->isLoadingScene);
  ASSERT_TRUE(pumpUntil([&] { return loaded > 0; }));
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(sm->isLoadingScene);
  EXPECT_EQ(sm->async_operation, nullptr);
  EXPECT_FALSE(progress.empty());
  for (double v : progress) EXPECT_TRUE(v >= 0 && v <= 1) << v;
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "Arena");
  EXPECT_NE(engine::GameObject::find("Floor"), nullptr);
  auto rm = Core::Resource::ResourcesManager::Instance();
  ASSERT_TRUE(rm->mLoadedAssetBundles.count("arena.ab"));
  // A finished scene load leaves one reference on its bundle.
  EXPECT_EQ(rm->mLoadedAssetBundles.at("arena.ab").mReferencedCount, 1);
}

// Progress is reported once a frame from the frame after the call to the one that completes
// it, starting with 0: in stepped and in paced runs, whether the bundle still has to load or is
// already there (a second load of the same scene).
TEST_F(ScenesManagerTest, ProgressIsReportedEveryFrameOfTheLoadStartingWithZero) {
  struct Case {
    bool deterministic;
    bool bundleLoaded;
  };
  for (const Case c :
       {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.deterministic ? "stepped" : "paced") +
                 (c.bundleLoaded ? ", bundle loaded" : ", bundle to load"));
    engine::Engine& e = engine::Engine::instance();
    e.setDeterministic(c.deterministic);
    // At 240 frames a second a paced frame lasts about 4 ms, which keeps the two paced cases
    // short.
    engine::Application::setTargetFrameRate(240);
    bool done = false;
    if (c.bundleLoaded) {
      // Loads the scene once beforehand so that the measured load finds its bundle in memory. The
      // flag is cleared afterwards because it only served this wait.
      sm->CreateScene("arena", "Arena", [&](const auto&) { done = true; }, {}, {});
      ASSERT_TRUE(pumpUntil([&] { return done; }));
      done = false;
    }
    std::vector<std::pair<long long, double>> reports;
    long long completed = 0;
    // Taken before the call, as the first report is expected exactly one frame later.
    const long long called = engine::Time::frameCount();
    sm->CreateScene(
        "arena", "Arena",
        [&](const auto&) {
          completed = engine::Time::frameCount();
          // Ends the run from inside the completion, so the loop does not go on reporting or
          // counting long after the load.
          e.quit();
        },
        [&](double p) { reports.emplace_back(engine::Time::frameCount(), p); }, {});
    e.run(2000);
    // Stays 0 if the completion never ran, in which case the frame comparisons below would mean
    // nothing.
    ASSERT_GT(completed, 0);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().second, 0.0);
    EXPECT_EQ(reports.front().first, called + 1);
    // The last report and the completion share a frame: a load called in frame 10 and completed in
    // frame 14 reports in 11, 12, 13 and 14.
    EXPECT_EQ(reports.back().first, completed);
    for (std::size_t i = 1; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].first, reports[i - 1].first + 1) << "one report a frame";
      EXPECT_GE(reports[i].second, reports[i - 1].second);
      EXPECT_LE(reports[i].second, 1.0);
    }
    if (!c.bundleLoaded) {
      // With the bundle still to load, a single report would mean that it started and completed in
      // the same frame.
      EXPECT_GE(reports.size(), 2u) << "the bundle takes frames to load";
    }
    // After the reset, the write directory is set and the manager fetched again, so the next case
    // does not go on with the instance obtained before it.
    engine::Engine::reset();
    Core::Resource::FileUtil::SetWriteDirectory(dir.root());
    sm = ScenesManager::Instance();
  }
}

TEST_F(ScenesManagerTest, ASecondLoadDuringALoadIsRefused) {
  lhtest::LogCapture logs;
  int first = 0, second = 0;
  sm->CreateScene("arena", "Arena", [&](const auto&) { ++first; }, {}, {});
  // Made in the same frame as the first call, while that load is still pending. It must be turned
  // away at once with the logged message, not queued.
  sm->CreateScene("arena", "Arena", [&](const auto&) { ++second; }, {}, {});
  EXPECT_TRUE(logs.has("正在加载其他场景!"));
  ASSERT_TRUE(pumpUntil([&] { return first > 0; }));
  // Gives a wrongly queued second load some frames in which to call back.
  frames(5);
  EXPECT_EQ(second, 0);
}

TEST_F(ScenesManagerTest, AMissingSceneBundleDoesNotBlockLaterLoads) {
  lhtest::LogCapture logs;
  int loaded = 0;
  sm->CreateScene("Nowhere", "Arena", [&](const auto&) { ++loaded; }, {}, {});
  // Waits on the flag, since the completion is not called for a failed load and a wait on the
  // counter would not succeed.
  ASSERT_TRUE(pumpUntil([&] { return !sm->isLoadingScene; }));
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(logs.has("OnLoadAsset--- error >>>nowhere.ab"));
  EXPECT_TRUE(logs.contains("nowhere.ab"));
  sm->CreateScene("arena", "Arena", [&](const auto&) { ++loaded; }, {}, {});
  ASSERT_TRUE(pumpUntil([&] { return loaded > 0; }));
  // The refusal message would appear here if the failed load had left the loading flag set.
  EXPECT_FALSE(logs.has("正在加载其他场景!"));
}

TEST_F(ScenesManagerTest, ABundleWithoutTheSceneEndsTheLoad) {
  // This bundle exists and loads, so the failure comes at the later step of finding the scene in
  // it.
  writeSimple("plain.ab");
  lhtest::LogCapture logs;
  int loaded = 0;
  sm->CreateScene("plain", "Missing", [&](const auto&) { ++loaded; }, {}, {});
  ASSERT_TRUE(pumpUntil([&] { return !sm->isLoadingScene; }));
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(logs.contains("Missing"));
}

// Scripts: completions reach global functions by name.
class ResourceWaperTest : public ScenesManagerTest {
 protected:
  void SetUp() override {
    ScenesManagerTest::SetUp();
    // Lists arena.ab with no dependencies; the scripts hand this manifest name to init.
    writeManifest("m.mf", {{"arena.ab", {}}});
    rt = &LuaEnvSingleton::Instance();
    publishEngineTypes(*rt);
    publishResourceBundles(*rt);
  }
  void TearDown() override {
    // Destroys the environment while the base fixture is still up; the teardown order is the
    // reverse of the setup order.
    LuaEnvSingleton::destroyEnv();
    ScenesManagerTest::TearDown();
  }
  void run(const std::string& code) {
    auto r = rt->doString(code, "=test");
    // A fatal assertion leaves just this helper, so the calling test carries on after a script
    // error.
    ASSERT_TRUE(r.ok) << r.error;
  }
  std::string global(const std::string& name) { return rt->globalText(name).value_or("<nil>"); }
  // Not owned: it points at the singleton's runtime, which TearDown destroys, so SetUp has to
  // fetch it for each test.
  script::Runtime* rt = nullptr;
};

TEST_F(ResourceWaperTest, InitInstantiateAndSceneFromScripts) {
  run(R"(
    log = {}
    function onInit(name) log.init = name end
    function onObj(obj, arg, ab) log.obj = obj.name .. "|" .. tostring(arg) .. "|" .. ab end
    function onText(obj, arg, ab) log.text = obj.kind .. ":" .. obj.text end
    function onScene() log.scene = "done" end
    function onProgress(p) log.progress = p end
    function onPre(name) log.pre = name end
    ResourceWaper.init("android", "m.mf", "onInit")
  )");
  // An unset log.init is nil and has no text, so the wait ends when onInit has stored the name.
  ASSERT_TRUE(pumpUntil([&] { return rt->doString("return log.init", "=t").text().has_value(); }));
  EXPECT_EQ(rt->doString("return log.init", "=t").text().value_or(""), "m.mf");
  // The third request names both an asset and a callback that do not exist, and the last a bundle
  // that does not exist. Neither may keep the other requests from calling back, and onPre is
  // called even for the missing bundle.
  run(R"(
    ResourceWaper.Instantiate("arena.ab", "Crate", "onObj", 7)
    ResourceWaper.Instantiate("arena.ab", "Motd", "onText")
    ResourceWaper.Instantiate("arena.ab", "Nope", "undefinedGlobal")
    ResourceWaper.PreLoadAB("missing.ab", "onPre")
  )");
  // The Lua "and" chain gives text only when all three entries are set, so the callbacks may
  // arrive in any order.
  ASSERT_TRUE(pumpUntil([&] {
    return rt->doString("return log.obj and log.text and log.pre", "=t").text().has_value();
  }));
  // The extra argument 7 comes back between the object's name and its bundle. The text request
  // passed none.
  EXPECT_EQ(rt->doString("return log.obj", "=t").text().value_or(""), "Crate|7|arena.ab");
  EXPECT_EQ(rt->doString("return log.text", "=t").text().value_or(""), "text:welcome");
  EXPECT_EQ(rt->doString("return log.pre", "=t").text().value_or(""), "missing.ab");
  EXPECT_NE(engine::GameObject::find("Crate"), nullptr) << "the template was copied";
  run(R"(ResourceWaper.InstantiateScene("Arena", "Arena", "onScene", "onProgress"))");
  ASSERT_TRUE(pumpUntil([&] { return rt->doString("return log.scene", "=t").text().has_value(); }));
  // onProgress overwrites the same entry, so this is the last report. It arrives as a Lua float,
  // hence "1.0" and not "1".
  EXPECT_EQ(rt->doString("return log.progress", "=t").text().value_or("nil"), "1.0");
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "Arena");
  auto r = rt->doString(R"(return ResourceWaper.UnloadAssetBundle("arena.ab", false))", "=t");
  EXPECT_EQ(r.text().value_or(""), "false") << "three takers still hold it";
}

// The common pattern: instantiate, then release the bundle at once. arena.ab depends on
// common.ab, which the first release unloads.
TEST_F(ResourceWaperTest, TwoInstantiatesInOneFrameBothCallBackWhenTheFirstReleases) {
  writeSimple("common.ab");
  // Replaces the arena.ab written by the base fixture with one that holds just the coin template.
  writeBundle("arena.ab", {{"Coin", "template", R"({"name":"Coin"})"}});
  writeManifest("deps.mf", {{"common.ab", {}}, {"arena.ab", {"common.ab"}}});
  run(R"(
    coins = {}
    function onInit() inited = true end
    function onCoin(obj, arg, ab)
      coins[#coins + 1] = obj.name .. arg
      ResourceWaper.UnloadAssetBundle(ab, false)
    end
    ResourceWaper.init("android", "deps.mf", "onInit")
  )");
  ASSERT_TRUE(pumpUntil([&] { return rt->doString("return inited", "=t").text().has_value(); }));
  // Both requests are made before a frame passes, so the second is still waiting when the callback
  // of the first releases the bundle.
  run(R"(
    ResourceWaper.Instantiate("arena.ab", "Coin", "onCoin", 1)
    ResourceWaper.Instantiate("arena.ab", "Coin", "onCoin", 2)
  )");
  auto rm = Core::Resource::ResourcesManager::Instance();
  // Waits for the request table to empty instead of for two coins, so the reference count is read
  // after the requests are fully settled.
  ASSERT_TRUE(pumpUntil([&] { return rm->mLoadRequests.empty(); }));
  EXPECT_EQ(rt->doString("return table.concat(coins, ',')", "=t").text().value_or(""),
            "Coin1,Coin2");
  ASSERT_TRUE(rm->mLoadedAssetBundles.count("arena.ab"));
  EXPECT_EQ(rm->mLoadedAssetBundles.at("arena.ab").mReferencedCount, 1) << "-1, then +1 each";
}

class EzResourceManagerTest : public lhtest::BundleFixture {};

// Follows one pool through its life: refused creation, first use, return and destruction. The
// order matters, since the checks for an empty poolDict hold only until "coins" exists.
TEST_F(EzResourceManagerTest, PoolsByName) {
  auto ez = EzResourceManager::Instance();
  EXPECT_EQ(ez, EzResourceManager::Instance());
  EXPECT_EQ(ez->gameObject()->name(), "EzResourceManager");
  auto templ = engine::GameObject::create("Coin");

  EXPECT_EQ(ez->GetObjectFromPool("coins", templ, true, 0), nullptr);
  EXPECT_TRUE(ez->poolDict.empty()) << "autoCreate 0 makes nothing";
  {
    lhtest::LogCapture logs;
    ez->InitPool("broken", 3, nullptr, PoolInflationType::INCREMENT);
    EXPECT_TRUE(logs.has("[EzResourceManager] Invalide prefab name for pooling :broken"));
    EXPECT_TRUE(ez->poolDict.empty());
  }
  auto a = ez->GetObjectFromPool("coins", templ, true, 3);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  Pool* pool = ez->pool("coins");
  ASSERT_NE(pool, nullptr);
  // Three are still available with one coin already handed out, so the requested 3 does not
  // include the one taken.
  EXPECT_EQ(pool->availableCount(), 3u);
  EXPECT_EQ(pool->root()->transform().parent(), &ez->gameObject()->transform());

  EXPECT_FALSE(ez->CheckAndDestroyPool(a.get())) << "a coin is out";
  auto holder = engine::GameObject::create("Holder");
  // Moves the coin under another parent, as a user of the pool might, so that the return has to
  // bring it back below the pool's root.
  a->transform().setParent(&holder->transform());
  ez->ReturnTransformToPool(&a->transform());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), &pool->root()->transform());
  EXPECT_EQ(pool->inUseCount(), 0);
  ez->ReturnObjectToPool(templ.get());  // no marker: ignored
  EXPECT_TRUE(ez->CheckAndDestroyPool(a.get()));
  // Looks the pool up by name again, because the pointer taken earlier must not be used once the
  // pool is destroyed.
  EXPECT_EQ(ez->pool("coins"), nullptr);
}

}  // namespace
