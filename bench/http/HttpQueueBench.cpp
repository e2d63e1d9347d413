/*
 * Times downloads through the engine-driven HTTP queue against a plain curl loop, and the CPU a
 * waiting request costs the main thread. For downloads, callbacks queue the next file and the last
 * one stops the engine; both sides add up bytes, and the totals must match the expected size. The
 * CPU benchmark compares short engine runs with and without a pending request. Each engine run
 * starts and ends with a reset.
 */
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/support/HttpPeer.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "http/HttpRequestManager.h"

namespace {

constexpr int kFiles = 500;
constexpr int kFileSize = 2048;

httptest::HttpPeer& peer() {
  static httptest::HttpPeer p;
  return p;
}

std::string fileUrl(int i) {
  return peer().url("/data?size=" + std::to_string(kFileSize) + "&f=file" + std::to_string(i));
}

// Counts only the calling thread, so time asleep and work on other threads add nothing.
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Returning anything but size * n would make curl abort the transfer.
size_t discard(char*, size_t size, size_t n, void* user) {
  *static_cast<std::size_t*>(user) += size * n;
  return size * n;
}

// The reference: the same files, one after another on one kept-alive curl handle.
double curlLoopSeconds(std::size_t& bytes) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bytes);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const double t0 = now();
  for (int i = 0; i < kFiles; ++i) {
    // curl copies the URL, so the temporary string may die at the end of the statement.
    curl_easy_setopt(curl, CURLOPT_URL, fileUrl(i).c_str());
    // A failed transfer shows up as a short byte total, which the caller compares with the
    // expected size.
    curl_easy_perform(curl);
  }
  const double t = now() - t0;
  curl_easy_cleanup(curl);
  return t;
}

// The hot update's pattern: two chains, each queueing its next file from the success callback,
// on the engine's paced loop at `fps` frames a second.
double queueSeconds(int fps, int tickRate, std::size_t& bytes, int& failures) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(false);
  engine::Application::configure({{"http", {{"tickRate", tickRate}}}});
  engine::Application::setTargetFrameRate(fps);
  auto http = XHttp::HttpRequestManager::Instance();
  // Both chains draw from next, so no file is fetched twice; done lags behind it while requests
  // are in flight.
  int next = 0, done = 0;
  std::function<void()> queueNext = [&] {
    if (next >= kFiles) return;
    const int i = next++;
    http->Get(
        fileUrl(i),
        [&](XHttp::RequestState& r) {
          bytes += r.bytes.size();
          // Tests done, not next: the other chain may still be waiting when the last file is
          // handed out.
          if (++done == kFiles) engine::Engine::instance().quit();
          queueNext();
        },
        [&](XHttp::RequestState&) {
          // A failure also counts as done, or one lost file would keep the loop running to its
          // frame bound.
          ++failures;
          if (++done == kFiles) engine::Engine::instance().quit();
          queueNext();
        });
  };
  // Each call starts one chain, so at most two files are outstanding.
  queueNext();
  queueNext();
  const double t0 = now();
  // At 30 frames a second this is 3600 frames, about two minutes at full pace.
  engine::Engine::instance().run(static_cast<long long>(fps) * 120);  // bounded
  const double t = now() - t0;
  engine::Engine::reset();
  return t;
}

void BM_QueueDownloads(benchmark::State& state) {
  if (!peer().started()) {
    state.SkipWithError("http_peer.py did not start");
    return;
  }
  const int fps = static_cast<int>(state.range(0));
  const int tickRate = static_cast<int>(state.range(1));
  double queueTime = 0, curlTime = 0;
  std::size_t queueBytes = 0, curlBytes = 0;
  int failures = 0;
  for (auto _ : state) {
    curlTime += curlLoopSeconds(curlBytes);
    queueTime += queueSeconds(fps, tickRate, queueBytes, failures);
  }
  const double n = static_cast<double>(state.iterations()) * kFiles;
  // One iteration expects 500 * 2048 = 1,024,000 bytes from each side.
  if (failures > 0 || queueBytes != curlBytes || curlBytes != n * kFileSize)
    state.SkipWithError("downloads failed or came back short");
  state.counters["files_per_s"] = n / queueTime;
  state.counters["curl_files_per_s"] = n / curlTime;
  state.counters["ratio_vs_curl"] = curlTime / queueTime;
  // Frames are derived from the time, not counted: 500 files in 10 s at 30 fps is 500 / 300, about
  // 1.67.
  state.counters["files_per_frame"] = n / (queueTime * fps);
}
// {frames a second, queue ticks a second}: the boot's 30 frames with the default tick; frames
// as fast as the default tick; and a tick twice the frame rate.
BENCHMARK(BM_QueueDownloads)
    ->Args({30, static_cast<int>(XHttp::HttpRequestManager::kDefaultTickRate)})
    ->Args({200, static_cast<int>(XHttp::HttpRequestManager::kDefaultTickRate)})
    ->Args({200, 400})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The main thread's CPU share over one second of the paced loop while a request is
// outstanding, against the same loop with no queue at all.
double loopCpuShare(bool withQueue) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(false);
  engine::Application::setTargetFrameRate(30);
  if (withQueue) {
    auto http = XHttp::HttpRequestManager::Instance();
    http->Get(
        peer().url("/delay-head?ms=3000"), [](XHttp::RequestState&) {},
        [](XHttp::RequestState&) {});
  }
  const double cpu0 = threadCpuSeconds(), wall0 = now();
  // 30 frames at 30 a second last about one second, well inside the 3000 ms asked for in the URL.
  engine::Engine::instance().run(30);
  const double share = (threadCpuSeconds() - cpu0) / (now() - wall0);
  engine::Engine::reset();
  return share;
}

void BM_IdleWaitCpu(benchmark::State& state) {
  if (!peer().started()) {
    state.SkipWithError("http_peer.py did not start");
    return;
  }
  double withQueue = 0, bare = 0;
  for (auto _ : state) {
    bare += loopCpuShare(false);
    withQueue += loopCpuShare(true);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["cpu_share_waiting"] = withQueue / it;
  state.counters["cpu_share_bare_loop"] = bare / it;
  // A bare share of zero reports 0 instead of dividing by it.
  state.counters["ratio_vs_bare_loop"] = bare > 0 ? withQueue / bare : 0;
}
BENCHMARK(BM_IdleWaitCpu)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
