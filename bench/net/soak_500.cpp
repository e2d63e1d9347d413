// Soak: many clients in one process, each sending and receiving a fixed number
// of messages a second through an in-process echo peer, delivered by a 30 Hz
// main loop. Checks that every message comes back, in order, and reports
// resident memory against idle + clients x 128 KiB and CPU time per message.
//
//   net_soak_500 [--seconds N] [--clients N] [--rate N]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "EchoServer.h"
#include "engine/Log.h"
#include "net/Client.h"
#include "net/NetManager.h"
#include "net/SampleHandler.h"

namespace {

// Scans /proc/self/status word by word for the resident size, which Linux reports in KiB. Returns
// 0 if the file cannot be opened or has no such line.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    // Drops the rest of the line, so that only the first word of each line is compared.
    status.ignore(4096, '\n');
  }
  return 0;
}

// User plus system time of all threads in the process, so the echo peer's work is included.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Checks that one client's echoes come back as 0, 1, 2, ...
class OrderedHandler : public Core::Net::SampleHandler {
 public:
  using Core::Net::SampleHandler::Process;
  void Process(const std::shared_ptr<Core::Net::Package>& p) override {
    const auto& body = *p->Data();
    std::uint32_t seq = 0;
    // A body too short to hold a number leaves seq at 0, which counts as out of order unless 0 was
    // expected.
    if (body.size() >= 4) std::memcpy(&seq, body.data(), 4);
    if (seq != next) ++outOfOrder;
    // Resumes from the number just seen, so a gap counts once: 0, 1, 3, 4 gives one error. A swap
    // counts more: 0, 2, 1, 3 gives three.
    next = seq + 1;
    ++received;
  }
  bool ProcessEvent(const std::shared_ptr<Core::Net::Client>&, Core::Net::Event::Type type,
                    std::int32_t) override {
    if (type == Core::Net::Event::Type::CONNECT) connected = true;
    // Any event other than a connect counts as a failure and makes the whole run fail.
    if (type != Core::Net::Event::Type::CONNECT) ++failures;
    return true;
  }
  std::uint32_t next = 0;
  std::uint64_t received = 0, outOfOrder = 0, failures = 0;
  bool connected = false;
};

int Flag(int argc, char** argv, const char* name, int fallback) {
  // Stops one short of the end so that argv[i + 1] exists. A flag given last without a value is
  // ignored and the fallback is used. The first match wins, and std::stoi throws if the value is
  // not a number.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return std::stoi(argv[i + 1]);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = Flag(argc, argv, "--seconds", 60);
  const int clients = Flag(argc, argv, "--clients", 500);
  const int rate = Flag(argc, argv, "--rate", 30);
  constexpr int kFps = 30;
  // Must be at least 4, as the first four bytes of each body carry the sequence number.
  constexpr std::size_t kBody = 64;
  engine::Log::setSink([](engine::LogLevel level, std::string_view line) {
    // Only lines above or below Info are printed. The length is passed explicitly because a
    // string_view need not end in a zero byte.
    if (level != engine::LogLevel::Info)
      std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
  });

  // Declared before the clients, so it is destroyed after them.
  luahost_bench::EchoServer echo(1);
  // Start the network threads before measuring the idle process.
  {
    auto warm = Core::Net::Client::Create();
    warm->AsycConnect("127.0.0.1", echo.Port());
    warm->Close();
  }
  // Gives the warm-up connection time to settle, so that idleKiB is taken from a quiet process
  // with its threads already running.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const long idleKiB = ResidentKiB();

  std::vector<std::shared_ptr<OrderedHandler>> handlers;
  std::vector<std::shared_ptr<Core::Net::Client>> conns;
  // handlers, conns and later sent share one index per client, so they must stay the same length
  // and in the same order.
  for (int i = 0; i < clients; ++i) {
    handlers.push_back(std::make_shared<OrderedHandler>());
    conns.push_back(Core::Net::NetManager::GetInstance().CreateClient(handlers.back()));
    conns.back()->AsycConnect("127.0.0.1", echo.Port());
  }
  const auto connectDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int connected = 0;
  while (connected < clients && std::chrono::steady_clock::now() < connectDeadline) {
    // Counted afresh on each pass, because the flags stay set and adding to the old total would
    // count a client twice.
    connected = 0;
    for (auto& h : handlers) {
      h->Process();
      connected += h->connected ? 1 : 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (connected < clients) {
    std::fprintf(stderr, "only %d of %d clients connected\n", connected, clients);
    return 1;
  }

  // Serves as both the count of messages sent and the next sequence number, which is why numbering
  // starts at 0, as OrderedHandler expects.
  std::vector<std::uint32_t> sent(static_cast<std::size_t>(clients), 0);
  std::vector<std::uint8_t> body(kBody, 0x42);
  long peakKiB = ResidentKiB();
  // Both clocks start after all clients are connected, which keeps connection set-up out of the
  // CPU cost per message.
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  const auto frame = std::chrono::microseconds(1'000'000 / kFps);
  auto nextFrame = t0;
  double owed = 0;  // messages per client still due, so any rate works at 30 Hz
  for (std::int64_t f = 0; f < static_cast<std::int64_t>(seconds) * kFps; ++f) {
    // The fraction carries over to the next frame. At 45 messages a second each frame adds 1.5:
    // the first sends 1 and keeps 0.5, the second reaches 2.0 and sends 2.
    owed += static_cast<double>(rate) / kFps;
    const int now = static_cast<int>(owed);
    owed -= now;
    for (int i = 0; i < clients; ++i) {
      for (int k = 0; k < now; ++k) {
        auto p = conns[static_cast<std::size_t>(i)]->packageFactoryEx.CreatePackage();
        p->SetMessageID(1000);
        p->SetErrorID(0);
        // Written in host byte order, which works because the handler reads it back in the same
        // process.
        std::memcpy(body.data(), &sent[static_cast<std::size_t>(i)], 4);
        ++sent[static_cast<std::size_t>(i)];
        p->SetData(body);
        conns[static_cast<std::size_t>(i)]->Send(p);
      }
    }
    for (auto& h : handlers) h->Process();
    // Samples memory once every 30 frames, about once a second, since each reading parses a file.
    if (f % kFps == 0) peakKiB = std::max(peakKiB, ResidentKiB());
    // Advances from the previous deadline rather than from the current time, so one slow frame is
    // caught up and delays do not add up.
    nextFrame += frame;
    std::this_thread::sleep_until(nextFrame);
  }
  // Let the last echoes arrive.
  const auto drainDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Keeps pumping every handler until each has received as many messages as its client sent, or 5
  // seconds pass. Messages still absent then show up as a difference in the totals.
  for (;;) {
    bool all = true;
    for (std::size_t i = 0; i < handlers.size(); ++i) {
      handlers[i]->Process();
      all = all && handlers[i]->received == sent[i];
    }
    if (all || std::chrono::steady_clock::now() > drainDeadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Taken after the drain, as is the CPU time, so both cover the same span and their quotient is a
  // valid load figure.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  peakKiB = std::max(peakKiB, ResidentKiB());

  std::uint64_t totalSent = 0, totalReceived = 0, disorder = 0, failures = 0;
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    totalSent += sent[i];
    totalReceived += handlers[i]->received;
    disorder += handlers[i]->outOfOrder;
    failures += handlers[i]->failures;
  }
  // Closing comes after the failure counts are summed, so events caused by the shutdown cannot
  // fail the run.
  for (auto& c : conns) c->Close();

  // With the default 500 clients this allows 64000 KiB on top of the idle size.
  const long budgetKiB = idleKiB + static_cast<long>(clients) * 128;
  std::printf("clients %d, %d msg/s each, %d s (wall %.1f s)\n", clients, rate, seconds, wall);
  std::printf("messages sent %llu, echoed back %llu, out of order %llu, failure events %llu\n",
              static_cast<unsigned long long>(totalSent),
              static_cast<unsigned long long>(totalReceived),
              static_cast<unsigned long long>(disorder), static_cast<unsigned long long>(failures));
  std::printf(
      "resident: idle %ld KiB, peak %ld KiB, budget idle + %d x 128 KiB = %ld KiB, ratio %.3f\n",
      idleKiB, peakKiB, clients, budgetKiB,
      static_cast<double>(peakKiB) / static_cast<double>(budgetKiB));
  std::printf("per client above idle: %.1f KiB\n",
              static_cast<double>(peakKiB - idleKiB) / clients);
  // The cost is divided by messages received, and reported as 0.0 if none came back, to avoid
  // dividing by zero.
  std::printf(
      "cpu %.2f s for %llu round trips (client and echo peer in one process): %.2f us per "
      "message, %.1f%% of one core\n",
      cpu, static_cast<unsigned long long>(totalReceived),
      totalReceived ? cpu * 1e6 / static_cast<double>(totalReceived) : 0.0, 100.0 * cpu / wall);
  // CPU cost is reported but not judged. The verdict also becomes the exit status, so a script can
  // rely on it.
  const bool ok =
      totalReceived == totalSent && disorder == 0 && failures == 0 && peakKiB <= budgetKiB;
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
