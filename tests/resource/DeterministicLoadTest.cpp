#include <string>

#include "bind/EngineTypes.h"
#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "host/LuaEnvSingleton.h"
#include "resource/FileUtil.h"
#include "resource/ResourceWaperBindings.h"
#include "tests/resource/BundleFixture.h"

namespace {

// A deterministic run must repeat frame for frame, whatever the bundle workers' timing. One
// bundle is large, so that a tight loop of frames would outrun its worker.
class DeterministicLoadTest : public lhtest::BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    std::string blob(8u << 20, '\0');
    for (std::size_t i = 0; i < blob.size(); ++i)
      blob[i] = static_cast<char>((i * 2654435761u) >> 13);
    writeBundle("big.ab", {{"Blob", "bytes", blob}});
    writeSimple("base.ab");
    writeBundle("ui.ab", {{"Panel", "template", R"({"name":"Panel"})"}}, {"base.ab"});
    writeBundle("arena.ab", {{"Arena", "scene", R"({"objects":[{"name":"Floor"}]})"}});
    writeManifest("main.mf",
                  {{"big.ab", {}}, {"base.ab", {}}, {"ui.ab", {"base.ab"}}, {"arena.ab", {}}});
  }

  // Boots a fresh engine and runtime, runs the scripted loads for `frames` stepped frames
  // without sleeping (as `run --deterministic` does) and answers what completed in which frame.
  std::string runOnce(int frames) {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    Core::Resource::FileUtil::SetWriteDirectory(dir.root());
    script::Runtime& rt = LuaEnvSingleton::Instance();
    publishEngineTypes(rt);
    publishResourceBundles(rt);
    auto r = rt.doString(R"(
      done = {}
      local function mark(what) done[#done + 1] = what .. "@" .. Engine.Time.frameCount end
      function onInit()
        mark("init")
        ResourceWaper.Instantiate("big.ab", "Blob", "onBlob")
        ResourceWaper.Instantiate("ui.ab", "Panel", "onPanel")
        ResourceWaper.PreLoadAB("missing.ab", "onMissing")
      end
      function onBlob(obj) mark("blob:" .. #obj.text) end
      function onMissing() mark("missing") end
      function onPanel()
        mark("panel")
        ResourceWaper.InstantiateScene("Arena", "Arena", "onScene")
      end
      function onScene() mark("scene") end
      ResourceWaper.init("android", "main.mf", "onInit")
    )",
                         "=test");
    EXPECT_TRUE(r.ok) << r.error;
    engine::Engine::instance().run(frames);
    std::string out = rt.doString("return table.concat(done, ' ')", "=t").text().value_or("");
    LuaEnvSingleton::destroyEnv();
    return out;
  }
};

TEST_F(DeterministicLoadTest, TheSameScriptedLoadsCompleteInTheSameFramesOnEveryRun) {
  const std::string first = runOnce(600);
  const std::string second = runOnce(600);
  EXPECT_EQ(first, second);
  for (const char* what : {"init@", "blob:8388608@", "panel@", "missing@", "scene@"})
    EXPECT_NE(first.find(what), std::string::npos) << what << " within 600 frames: " << first;
}

}  // namespace
