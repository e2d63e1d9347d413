// The host's own work per frame once a game is entered, with empty script functions and no
// other components: the frame loop, CsMain's calls into the scripts, the callback queue and the
// runtime's maintenance step. The time per iteration is one frame (target: under 20 µs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "host/AppSettings.h"
#include "boot/CsMain.h"
#include "boot/DefaultScenes.h"
#include "host/LuaEnvSingleton.h"
#include "host/ScriptSigner.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

void BM_HostFrame(benchmark::State& state) {
  fs::path root = fs::temp_directory_path() / ("lh-bench-frame-" + std::to_string(::getpid()));
  auto signer = *ScriptSigner::generate();
  write(root / "app/HotConfig.lu", signer.signModule("_h_c_ = {} _t_s_ = {}"));
  write(root / "app/c347e2f1c99fe32d7eb6c7b4735facd2/64fea43893b845d96ac6cb974b3a5d23.lu",
        signer.signModule("function update_lua(dt) end function lateupdate_lua(dt) end"));
  nlohmann::json settings = {{"pk", signer.publicKeyText()}, {"countryCode", "US"}};
  auto& engine = engine::Engine::instance();
  engine.setDeterministic(true);
  engine::Application::configure(AppSettings::toEngine(settings),
                                 {(root / "data").string(), (root / "app").string()});
  platform::Activity::setCurrent(std::make_shared<platform::DesktopActivity>(settings));
  DefaultScenes::registerAll();
  engine::SceneManager::setBuildList({"", ""});
  engine::SceneManager::loadScene(1);
  engine.step(1.0 / 30);
  auto main = CsMain::existing();
  if (!main || !main->isStart) state.SkipWithError("the game was not entered");
  for (auto _ : state) engine.step(1.0 / 30);
  LuaEnvSingleton::destroyEnv();
  engine::Engine::reset();
  platform::Activity::setCurrent(nullptr);
  fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_HostFrame);
BENCHMARK_MAIN();
