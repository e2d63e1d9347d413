// The update pipeline against nginx on loopback:
//  - a 500-file update, files per second at the host's frame rates, against a plain curl loop
//    that does the same work (fetch, MD5, write) one file after another;
//  - one 200 MiB file: the peak resident memory of a fresh process running that update,
//    against its idle resident memory plus 48 MiB (the file streams to disk, so its size must
//    not show);
//  - a 1,000-file update of 16 KiB files, against one curl process fetching the same addresses
//    over one kept-alive connection;
//  - the digest the pipeline checks files with, against md5sum on the same bytes.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/AppConst.h"
#include "hotupdate/ContentPublisher.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionList.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "resource/FileUtil.h"
#include "resource/Utils.h"
#include "tests/support/NginxPeer.h"

// Measures the update manager with four benchmarks that draw on one lazily built Setup: three
// published content trees under a temporary directory and an nginx that serves them. runUpdate
// performs one full update by resetting the engine, configuring it and driving its frame loop
// until a callback asks it to quit. Its time is set against a curl loop in this process or a
// spawned curl. The memory benchmark instead starts this same executable again with a special
// argument, and main sends that child to largeFileChild before any benchmark setup. The child
// reports its figures back over a pipe.
extern char** environ;

namespace fs = std::filesystem;
using HotUpdate::PROGRESS_TAG;
using HotUpdate::UpdateMgr;

namespace {

constexpr int kFiles = 500;
constexpr std::size_t kFileSize = 4096;
// 200 << 20 is 209,715,200 bytes. This size and kDigestSize must stay multiples of 4, because the
// loops that fill those buffers copy four bytes at a time and would otherwise write past the end.
constexpr std::size_t kLargeSize = std::size_t{200} << 20;
constexpr int kWideFiles = 1000;
constexpr std::size_t kWideSize = 16 * 1024;
constexpr std::size_t kDigestSize = std::size_t{256} << 20;

// Owns the temporary tree and the server for the whole run. Each publish step makes a content
// directory, a published directory under root and an application directory beside it; the
// benchmarks find them by the names "many", "wide" and "large", so a rename has to be made in both
// places.
struct Setup {
  fs::path base;
  fs::path root;
  std::unique_ptr<hotupdatetest::NginxPeer> nginx;
  std::vector<std::string> paths;      // server paths of the 500 files, relative to "many/"
  std::vector<std::string> widePaths;  // the 1,000 files, relative to "wide/"

  Setup() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/lhbench-XXXXXX";
    base = ::mkdtemp(tmpl);
    root = base / "root";
    publishMany();
    publishLarge();
    publishWide();
    nginx = std::make_unique<hotupdatetest::NginxPeer>(root, base / "nginx");
  }
  ~Setup() {
    // The server's own directory lies inside base, so the server goes first and the tree after it.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    nginx.reset();
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  static void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Publishes `content` as version 2 into `out`, and gives `app` a version file that says 1. That
  // gap is what gives runUpdate something to fetch. A nonzero result from the publisher becomes an
  // exception that carries its message.
  static void publish(const fs::path& content, const fs::path& out, const fs::path& app) {
    HotUpdate::PublishOptions o;
    o.content = content;
    o.out = out;
    o.version = 2;
    o.minVersion = "1.0.0.0";
    std::ostringstream log;
    std::string error;
    if (HotUpdate::ContentPublisher::publish(o, log, &error) != 0) throw std::runtime_error(error);
    // The application ships version 1 with no files.
    write(app / "v4/m_v_d", UpdateMgr::stringTobin("1.0.0.0|1|none|velto"));
  }
  void publishMany() {
    const fs::path content = base / "many-content";
    for (int i = 0; i < kFiles; ++i) {
      std::string bytes(kFileSize, '\0');
      // The pattern depends only on i and j, so each run publishes the same bytes. It repeats
      // every 251 files: files 0 and 251 have equal contents and digests and differ only in their
      // names.
      for (std::size_t j = 0; j < kFileSize; ++j) bytes[j] = static_cast<char>((i * 31 + j) % 251);
      const std::string name = "res/" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".ab";
      write(content / name, bytes);
      // The server path is the name with the MD5 of the contents appended directly, with no
      // separator. File 17 becomes "res/7/f17.ab" followed by its digest. The curl loop requests
      // exactly these paths.
      paths.push_back(name + Core::Resource::Utils::Md5(bytes));
    }
    publish(content, root / "many", base / "many-app");
  }
  void publishWide() {
    const fs::path content = base / "wide-content";
    for (int i = 0; i < kWideFiles; ++i) {
      std::string bytes(kWideSize, '\0');
      for (std::size_t j = 0; j < kWideSize; ++j) bytes[j] = static_cast<char>((i * 17 + j) % 253);
      // Twenty directories of 50 files each; file 37 is "res/17/w37.ab".
      const std::string name = "res/" + std::to_string(i % 20) + "/w" + std::to_string(i) + ".ab";
      write(content / name, bytes);
      widePaths.push_back(name + Core::Resource::Utils::Md5(bytes));
    }
    publish(content, root / "wide", base / "wide-app");
  }
  void publishLarge() {
    const fs::path content = base / "large-content";
    std::string bytes(kLargeSize, '\0');
    // A fixed seed gives the same pseudo-random bytes on every run. The buffer takes the full 200
    // MiB in this process, one reason the memory figures come from a separate process.
    std::uint32_t x = 12345;
    for (std::size_t j = 0; j < kLargeSize; j += 4) {
      x = x * 1664525u + 1013904223u;
      std::memcpy(&bytes[j], &x, 4);
    }
    write(content / "big.ab", bytes);
    publish(content, root / "large", base / "large-app");
  }
};

// Built on the first call and destroyed at exit. The --large-file-child process never calls it, so
// it neither publishes anything nor starts a second nginx.
Setup& setup() {
  static Setup s;
  return s;
}

// One update run in this process at `fps`; true on UpdateOk.
bool runUpdate(const fs::path& app, const fs::path& data, const std::string& url, int fps,
               int httpTickRate = 200) {
  // Starts from a fresh engine, so that nothing left by the previous run carries over into this
  // one.
  engine::Engine::reset();
  engine::Application::configure(
      {{"version", "1.0.0"}, {"targetFrameRate", fps}, {"http", {{"tickRate", httpTickRate}}}},
      {data.string(), app.string()});
  platform::Activity::setCurrent(
      std::make_shared<platform::DesktopActivity>(nlohmann::json{{"bundleVersionCode", "1"}}));
  // The reset comes before the two URLs are assigned below, so that it cannot undo them.
  AppConst::reset();
  Core::Resource::FileUtil::SetReadOnlyDirectory(app.string() + "/");
  Core::Resource::FileUtil::SetWriteDirectory(data.string() + "/");
  AppConst::UpdateResUrl = url;
  AppConst::UpdateResUrl_mvd = url;
  bool ok = false;
  auto mgr = UpdateMgr::Instance();
  // There are two ways out of the frame loop. The first callback quits when the manager has
  // stopped with a tag other than UpdateOk, which leaves ok false; the second sets ok and quits.
  // Both capture locals by reference, so those must stay alive until run() has returned.
  mgr->startUpdate(
      [&mgr](PROGRESS_TAG tag, UpdateMgr::ProgressPayload) {
        if (!mgr->running() && tag != PROGRESS_TAG::UpdateOk)
          engine::Engine::instance().requestQuit();
      },
      [&ok](PROGRESS_TAG) {
        ok = true;
        engine::Engine::instance().requestQuit();
      });
  // At 30 fps this is 18,000, ten minutes' worth of frames. If neither callback has set ok by the
  // time run() returns, the update counts as failed.
  engine::Engine::instance().run(600LL * fps);
  mgr.reset();
  engine::Engine::reset();
  return ok;
}

// libcurl may deliver one body in several pieces, so each is appended. Returning anything other
// than the full byte count would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

// The reference: one curl handle, the files one after another, each checked and written.
double curlFilesPerSecond() {
  // The lambda runs once and its rate is kept, so every argument set of BM_Update500Files is
  // compared with the same reference.
  static double rate = [] {
    Setup& s = setup();
    const fs::path out = s.base / "curl-out";
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& path : s.paths) {
      // The buffer is shared by all transfers; without the clear, each digest and file would also
      // include the bodies before it. Reusing the handle lets libcurl keep the connection open
      // between files.
      body.clear();
      curl_easy_setopt(curl, CURLOPT_URL, s.nginx->url("/many/" + path).c_str());
      if (curl_easy_perform(curl) != CURLE_OK) std::abort();
      benchmark::DoNotOptimize(Core::Resource::Utils::Md5(body));
      Setup::write(out / path, body);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    curl_easy_cleanup(curl);
    fs::remove_all(out);
    return kFiles / seconds;
  }();
  return rate;
}

void BM_Update500Files(benchmark::State& state) {
  Setup& s = setup();
  const int fps = static_cast<int>(state.range(0));
  const int tickRate = static_cast<int>(state.range(1));
  // Taken before the loop, so the reference run falls outside the measured iterations.
  const double reference = curlFilesPerSecond();
  double seconds = 0;
  for (auto _ : state) {
    const fs::path data = s.base / "many-data";
    // An empty data directory makes each iteration a complete update instead of one that finds its
    // files already there. The clearing happens before the clock starts.
    fs::remove_all(data);
    fs::create_directories(data);
    const auto start = std::chrono::steady_clock::now();
    if (!runUpdate(s.base / "many-app", data, s.nginx->url("/many/"), fps, tickRate)) {
      state.SkipWithError("update did not complete");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Two iterations that take 2 s together give 500 * 2 / 2 = 500 files per second.
  const double rate = kFiles * static_cast<double>(state.iterations()) / seconds;
  state.counters["files_per_s"] = rate;
  state.counters["curl_files_per_s"] = reference;
  state.counters["ratio_vs_curl"] = rate / reference;
}
// Arguments: frame rate, request queue tick rate (Hz; the queue's default is 200).
BENCHMARK(BM_Update500Files)
    ->ArgNames({"fps", "tick"})
    ->Args({30, 200})
    ->Args({60, 200})
    ->Args({30, 1000})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs `argv` with its output to /dev/null; its wall time in seconds, negative on failure.
double timedRun(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is redirected; error messages from the program still reach the terminal.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  // The pointers refer to the strings in `argv`, which outlive the spawn. posix_spawnp wants a
  // null pointer at the end of the list.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  // Looks the program up in PATH and returns an error number directly instead of setting errno.
  // The measured time includes process start-up.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Death by a signal counts as failure, just as a nonzero exit code does.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The whole update of 1,000 files of 16 KiB, against one curl process given the same 1,000
// addresses (it fetches them one after another over one kept-alive connection). Both run in
// every iteration; the target is update_over_curl <= 1.3.
void BM_Update1000Files16KiB(benchmark::State& state) {
  Setup& s = setup();
  const int fps = static_cast<int>(state.range(0));
  std::vector<std::string> curlArgs = {"curl", "--silent", "--fail"};
  for (const auto& path : s.widePaths) {
    // curl pairs each -o with one address, so it is repeated for every file. The bodies are
    // discarded, while the update also checks and stores its files.
    curlArgs.push_back("-o");
    curlArgs.push_back("/dev/null");
    curlArgs.push_back(s.nginx->url("/wide/" + path));
  }
  double updateSeconds = 0;
  double curlSeconds = 0;
  for (auto _ : state) {
    const double c = timedRun(curlArgs);
    if (c < 0) {
      state.SkipWithError("curl failed");
      return;
    }
    curlSeconds += c;
    const fs::path data = s.base / "wide-data";
    fs::remove_all(data);
    fs::create_directories(data);
    const auto start = std::chrono::steady_clock::now();
    if (!runUpdate(s.base / "wide-app", data, s.nginx->url("/wide/"), fps)) {
      state.SkipWithError("update did not complete");
      return;
    }
    updateSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["update_ms"] = updateSeconds / n * 1000;
  state.counters["curl_ms"] = curlSeconds / n * 1000;
  // Both sums cover the same iterations, so the count cancels out: 1.2 s of updates over 1.0 s of
  // curl gives 1.2.
  state.counters["update_over_curl"] = updateSeconds / curlSeconds;
}
BENCHMARK(BM_Update1000Files16KiB)
    ->ArgName("fps")
    ->Arg(30)
    ->Arg(60)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The pipeline's digest over 256 MiB in memory, against md5sum reading the same bytes from a
// file (in the page cache after the first pass). The target is md5_over_md5sum >= 0.9.
void BM_Md5AgainstMd5sum(benchmark::State& state) {
  Setup& s = setup();
  std::string bytes(kDigestSize, '\0');
  std::uint32_t x = 777;
  for (std::size_t j = 0; j < kDigestSize; j += 4) {
    x = x * 1664525u + 1013904223u;
    std::memcpy(&bytes[j], &x, 4);
  }
  const fs::path file = s.base / "digest.bin";
  Setup::write(file, bytes);
  if (timedRun({"md5sum", file.string()}) < 0) {  // warms the page cache
    state.SkipWithError("md5sum failed");
    return;
  }
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    const double t = timedRun({"md5sum", file.string()});
    if (t < 0) {
      state.SkipWithError("md5sum failed");
      return;
    }
    theirs += t;
    const auto start = std::chrono::steady_clock::now();
    const std::string digest = Core::Resource::Utils::Md5(bytes);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // An MD5 digest as hexadecimal text has 32 characters.
    if (digest.size() != 32) {
      state.SkipWithError("digest failed");
      return;
    }
    benchmark::DoNotOptimize(digest);
  }
  fs::remove(file);
  const double mib =
      static_cast<double>(kDigestSize) / (1 << 20) * static_cast<double>(state.iterations());
  state.counters["md5_MiB_per_s"] = mib / ours;
  state.counters["md5sum_MiB_per_s"] = mib / theirs;
  // A ratio of speeds over equal bytes, hence their time over ours: 0.45 s for md5sum and 0.50 s
  // here give 0.9. The md5sum time also holds its process start and file reading.
  state.counters["md5_over_md5sum"] = theirs / ours;
}
BENCHMARK(BM_Md5AgainstMd5sum)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory peaks of a fresh process: idle, and through the 200 MiB update.
void BM_Update200MiBFile(benchmark::State& state) {
  Setup& s = setup();
  double peak = 0;
  double idle = 0;
  for (auto _ : state) {
    const fs::path data = s.base / "large-data";
    fs::remove_all(data);
    fs::create_directories(data);
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and its copy of the read end
    // is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Five arguments including the program name, which is the count main checks for. The order is
    // application directory, data directory, address.
    std::vector<std::string> argv = {"/proc/self/exe", "--large-file-child",
                                     (s.base / "large-app").string(), data.string(),
                                     s.nginx->url("/large/")};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end had to be closed first, or the read loop would never see the end of
    // the data. Reading to the end before waitpid also keeps the child from blocking on a full
    // pipe.
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    long long idleKiB = 0, peakKiB = 0;
    int ok = 0;
    // Searches from the back, so other output printed before the result line does no harm.
    const auto at = out.rfind("idle_kib");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at, "idle_kib %lld peak_kib %lld ok %d", &idleKiB, &peakKiB,
                    &ok) != 3 ||
        !ok) {
      state.SkipWithError(("child failed: " + out).c_str());
      return;
    }
    peak = static_cast<double>(peakKiB) / 1024;
    idle = static_cast<double>(idleKiB) / 1024;
  }
  // The target is peak_over_limit <= 1.
  const double limit = idle + 48;
  // With 20 MiB idle the limit is 68 MiB, and a peak of 51 MiB gives 0.75. Holding the whole 200
  // MiB file in memory would go far over it.
  state.counters["idle_MiB"] = idle;
  state.counters["peak_MiB"] = peak;
  state.counters["limit_MiB"] = limit;
  state.counters["peak_over_limit"] = peak / limit;
}
BENCHMARK(BM_Update200MiBFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From /proc: getrusage's maximum would carry the spawning process's high-water mark over.
long long statusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The colon makes the whole field name match, not just a prefix of a longer one. stoll skips the
  // blanks after it and stops at the unit; a missing field gives -1.
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
  return -1;
}

// Reads the resident size before the update and the high-water mark after it, so the peak covers
// the whole run. The printed line must keep the format that BM_Update200MiBFile scans.
int largeFileChild(const char* app, const char* data, const char* url) {
  const long long idle = statusKiB("VmRSS");
  const bool ok = runUpdate(app, data, url, 30);
  // Opening at the end makes tellg the file size. If the file is missing tellg gives -1, which as
  // a size_t cannot equal kLargeSize, so the run is reported as failed.
  std::ifstream check(fs::path(data) / "big.ab", std::ios::binary | std::ios::ate);
  const bool whole = ok && static_cast<std::size_t>(check.tellg()) == kLargeSize;
  std::printf("idle_kib %lld peak_kib %lld ok %d\n", idle, statusKiB("VmHWM"), whole ? 1 : 0);
  return whole ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before the benchmark library sees the arguments and before any other setup, which
  // keeps the child's idle memory small. The count is checked first, so argv[1] is read only when
  // it exists.
  if (argc == 5 && std::string(argv[1]) == "--large-file-child")
    return largeFileChild(argv[2], argv[3], argv[4]);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
