// Loading signed modules through the host's loader against the floor: the RSA verifications
// plus luaL_loadbuffer of the same bytes. Prints the ratio (target: at most 1.3).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "boot/CsMain.h"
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

// One load of every module through CsMain's signature-checked loader, in a fresh runtime.
double hostRound() {
  auto& f = fixture();
  LuaEnvSingleton::destroyEnv();
  auto main = CsMain::Instance();
  main->luaEnv = &LuaEnvSingleton::Instance();
  if (!main->installLoader()) std::abort();
  lua_State* L = main->luaEnv->state();
  auto t0 = std::chrono::steady_clock::now();
  for (const auto& name : f.names) {
    lua_getglobal(L, "require");
    lua_pushlstring(L, name.data(), name.size());
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) std::abort();
    lua_pop(L, 1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The host's loading alone: its searcher (writable check, packaged read, signature check,
// luaL_loadbuffer) called directly, every loaded chunk kept referenced; nothing runs.
double hostLoadRound() {
  LuaEnvSingleton::destroyEnv();
  auto main = CsMain::Instance();
  main->luaEnv = &LuaEnvSingleton::Instance();
  if (!main->installLoader()) std::abort();
  lua_State* L = main->luaEnv->state();
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  lua_rawgeti(L, -1, 2);  // the host loader, after the built-ins
  const int searcher = lua_gettop(L);
  auto t0 = std::chrono::steady_clock::now();
  for (const auto& name : fixture().names) {
    lua_pushvalue(L, searcher);
    lua_pushlstring(L, name.data(), name.size());
    lua_call(L, 1, 2);
    if (!lua_isfunction(L, -2)) std::abort();
    lua_pop(L, 1);
    luaL_ref(L, LUA_REGISTRYINDEX);
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  lua_settop(L, 0);
  return s;
}

// The same bytes, already in memory: RSA verification and luaL_loadbuffer, each loaded chunk
// kept referenced (as after require, so the collector sees as much); no file access, no
// searchers, no running.
double floorRound() {
  auto& f = fixture();
  std::string why;
  static SignatureCheck check(PublicKeyBlob::decode(f.signer.publicKeyText(), &why));
  lua_State* L = luaL_newstate();
  auto t0 = std::chrono::steady_clock::now();
  for (const auto& bytes : f.files) {
    std::string_view v(bytes);
    if (!check.verify(v.substr(128), v.substr(0, 128))) std::abort();
    if (luaL_loadbuffer(L, bytes.data() + 128, bytes.size() - 128, "m") != LUA_OK) std::abort();
    luaL_ref(L, LUA_REGISTRYINDEX);
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  lua_close(L);
  return s;
}

void BM_HostRequire(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(hostRound());
  state.SetItemsProcessed(state.iterations() * kModules);
}

void BM_HostLoad(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(hostLoadRound());
  state.SetItemsProcessed(state.iterations() * kModules);
}

void BM_FloorVerifyAndLoad(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(floorRound());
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

BENCHMARK(BM_LoaderFilesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HostLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_HostRequire)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FloorVerifyAndLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
  engine::Engine::instance().setDeterministic(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The ratio from alternating rounds, so that load on the machine falls on both sides alike.
  std::vector<double> load, require;
  for (int i = 0; i < 15; ++i) {
    double h = hostLoadRound();
    double r = hostRound();
    double f = floorRound();
    load.push_back(h / f);
    require.push_back(r / f);
  }
  std::sort(load.begin(), load.end());
  std::sort(require.begin(), require.end());
  std::printf(
      "module loading (1,000 signed 4 KiB modules) over the RSA+loadbuffer floor, median "
      "of 15 alternating rounds: host loading %.2f (min %.2f, max %.2f; target <= 1.30); "
      "require, which also runs each module, %.2f\n",
      load[load.size() / 2], load.front(), load.back(), require[require.size() / 2]);
  LuaEnvSingleton::destroyEnv();
  engine::Engine::reset();
  benchmark::Shutdown();
  return 0;
}
