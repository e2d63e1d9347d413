// Loading signed modules through the host's loader against the floor: the RSA verifications
// plus luaL_loadbuffer of the same bytes. Prints the ratio (target: at most 1.3).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/CsMain.h"
#include "host/LuaEnvSingleton.h"
#include "host/PublicKeyBlob.h"
#include "host/ScriptSigner.h"
#include "host/SignatureCheck.h"

namespace fs = std::filesystem;

namespace {

constexpr int kModules = 1000;

struct Fixture {
  fs::path root;
  ScriptSigner signer = *ScriptSigner::generate();
  std::vector<std::string> names;
  std::vector<std::string> files;  // the signed bytes, as on disk

  Fixture() {
    root = fs::temp_directory_path() / ("lh-bench-modules-" + std::to_string(::getpid()));
    fs::create_directories(root / "app/c347e2f1c99fe32d7eb6c7b4735facd2/bench");
    fs::create_directories(root / "data");
    for (int i = 0; i < kModules; ++i) {
      // A typical game module: a table of functions, 4 KiB of source.
      std::string body = "local M = {}\n";
      for (int fn = 0; body.size() < 4096 - 64; ++fn) {
        std::string n = std::to_string(fn);
        body += "function M.f" + n + "(a, b)\n  local s = a + b * " + n +
                "\n  if s > 10 then return s - 1 end\n  return s\nend\n";
      }
      body += "return M\n";
      std::string name = "c347e2f1c99fe32d7eb6c7b4735facd2.bench.m" + std::to_string(i);
      std::string bytes = signer.signModule(body);
      std::ofstream(
          root / "app/c347e2f1c99fe32d7eb6c7b4735facd2/bench" / ("m" + std::to_string(i) + ".lu"),
          std::ios::binary)
          << bytes;
      names.push_back(name);
      files.push_back(bytes);
    }
    nlohmann::json settings = {{"pk", signer.publicKeyText()}};
    engine::Application::configure(settings, {(root / "data").string(), (root / "app").string()});
  }
  ~Fixture() { fs::remove_all(root); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

double hostSeconds = 0, floorSeconds = 0;

// require of every module through CsMain's signature-checked loader, fresh runtime each time.
void BM_HostRequire(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    LuaEnvSingleton::destroyEnv();
    auto main = CsMain::Instance();
    main->luaEnv = &LuaEnvSingleton::Instance();
    if (!main->installLoader()) state.SkipWithError("loader not installed");
    lua_State* L = main->luaEnv->state();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (const auto& name : f.names) {
      lua_getglobal(L, "require");
      lua_pushlstring(L, name.data(), name.size());
      if (lua_pcall(L, 1, 1, 0) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(state.iterations() * kModules);
}

// The same bytes, already in memory: RSA verification and luaL_loadbuffer, each loaded chunk
// kept referenced; no file access, no searchers, no running.
void BM_FloorVerifyAndLoad(benchmark::State& state) {
  auto& f = fixture();
  std::string why;
  SignatureCheck check(PublicKeyBlob::decode(f.signer.publicKeyText(), &why));
  for (auto _ : state) {
    state.PauseTiming();
    lua_State* L = luaL_newstate();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (const auto& bytes : f.files) {
      std::string_view v(bytes);
      if (!check.verify(v.substr(128), v.substr(0, 128))) state.SkipWithError("bad signature");
      if (luaL_loadbuffer(L, bytes.data() + 128, bytes.size() - 128, "m") != LUA_OK)
        state.SkipWithError("load failed");
      // Loaded modules stay referenced, as they do after require; the collector sees them.
      luaL_ref(L, LUA_REGISTRYINDEX);
    }
    floorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    lua_close(L);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kModules);
}

// The loader's file access alone (writable check, packaged read): the host's own share.
void BM_LoaderFilesOnly(benchmark::State& state) {
  auto& f = fixture();
  auto main = CsMain::Instance();
  for (auto _ : state) {
    for (const auto& name : f.names) {
      std::string n = name;
      benchmark::DoNotOptimize(main->loader(n));
    }
  }
  state.SetItemsProcessed(state.iterations() * kModules);
}

}  // namespace

BENCHMARK(BM_LoaderFilesOnly)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HostRequire)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FloorVerifyAndLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  engine::Engine::instance().setDeterministic(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (hostSeconds > 0 && floorSeconds > 0) {
    std::printf(
        "module loading: host %.1f us/module, floor %.1f us/module, ratio %.2f "
        "(target <= 1.30)\n",
        hostSeconds / (10.0 * kModules) * 1e6, floorSeconds / (10.0 * kModules) * 1e6,
        hostSeconds / floorSeconds);
  }
  LuaEnvSingleton::destroyEnv();
  engine::Engine::reset();
  benchmark::Shutdown();
  return 0;
}
