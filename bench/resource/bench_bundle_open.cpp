// Opening a bundle of 1,000 small text assets and taking all of them, against reading the same
// entries with libzip directly. Counters: ns_per_open (ours), libzip_ns_per_open and ratio
// (ours over libzip: the target is at most 1.2).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/AssetBundle.h"
#include "engine/AssetBundleWriter.h"
#include "engine/Log.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAssets = 1000;

// Returns the path of the written archive, or an empty string when the writer fails, which the
// caller must check before timing.
std::string makeBundle() {
  auto path = (std::filesystem::temp_directory_path() / "lh_bench_bundle_1000.ab").string();
  engine::AssetBundleIndex index;
  index.name = "bench.ab";
  std::map<std::string, std::string> entries;
  for (int i = 0; i < kAssets; ++i) {
    engine::AssetBundleIndex::Entry e;
    e.name = "item" + std::to_string(i);
    e.kind = engine::AssetBundleIndex::Kind::Text;
    // The index and the map must agree on this key: for i = 7 the asset item7 points at
    // assets/item7.txt. The map is filled before the move below empties e.
    e.entry = "assets/" + e.name + ".txt";
    entries[e.entry] = "item " + std::to_string(i) + " of the bench bundle, a short line of text";
    index.assets.push_back(std::move(e));
  }
  std::string error;
  if (!engine::AssetBundleWriter::write(path, index, entries, &error)) return {};
  return path;
}

// Every entry of the archive read in full with libzip.
std::size_t readDirect(const std::string& path) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!z) return 0;
  std::size_t total = 0;
  char buf[4096];
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    if (!f) continue;
    // A fresh string per entry makes the reference pay for holding the contents too, not only for
    // decompressing them.
    std::string out;
    zip_int64_t got;
    // zip_fread gives 0 at the end and -1 on an error, so the count stays signed and either value
    // ends the loop.
    while ((got = zip_fread(f, buf, sizeof buf)) > 0)
      out.append(buf, static_cast<std::size_t>(got));
    total += out.size();
    benchmark::DoNotOptimize(out.data());
    zip_fclose(f);
  }
  // Nothing was changed, so the archive is closed without writing it back.
  zip_discard(z);
  return total;
}

void BM_OpenBundleTakeAll(benchmark::State& state) {
  // An empty sink keeps log output out of the timed spans.
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  const std::string path = makeBundle();
  if (path.empty()) {
    state.SkipWithError("cannot write the bundle");
    return;
  }
  Clock::duration ours{}, ref{};
  std::size_t taken = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(readDirect(path));
    auto t1 = Clock::now();
    std::string error;
    auto bundle = engine::AssetBundle::loadFromFile(path, &error);
    // A failed open yields an empty vector, which shows up as 0 in the assets counter. Bundle and
    // assets are released at the end of the loop body, after t2.
    auto assets = bundle ? bundle->loadAllAssets() : std::vector<std::shared_ptr<engine::Asset>>{};
    taken = assets.size();
    benchmark::DoNotOptimize(assets.data());
    auto t2 = Clock::now();
    ref += t1 - t0;
    ours += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double o = std::chrono::duration<double, std::nano>(ours).count() / n;
  const double r = std::chrono::duration<double, std::nano>(ref).count() / n;
  state.counters["ns_per_open"] = o;
  state.counters["libzip_ns_per_open"] = r;
  // Below 1 means ours is faster: 3 ms against 2.5 ms gives 1.2.
  state.counters["ratio"] = o / r;
  state.counters["assets"] = static_cast<double>(taken);
  std::filesystem::remove(path);
}
// The unit applies to the reported time columns, which cover both readers together; the counters
// stay in nanoseconds.
BENCHMARK(BM_OpenBundleTakeAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
