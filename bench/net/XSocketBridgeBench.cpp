// One script socket's per-frame delivery: 100 queued packets handed to a Lua on_receive, against
// the same packets handed to a host-side message module by the plain handler.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/NModule.h"
#include "net/NetBindings.h"
#include "net/NetManager.h"
#include "net/XSocketManager.h"
#include "net/XSocketWaper.h"
#include "script/Runtime.h"

namespace {

constexpr int kPackets = 100;
constexpr std::size_t kBody = 64;

// Counts packets with a non-empty body; makePackets gives each one 64 bytes, so seen equals the
// packets delivered.
class CountingModule : public Core::Net::NModule {
 public:
  long seen = 0;
  bool Dispatch(const std::shared_ptr<Core::Net::Client>&,
                const std::shared_ptr<Core::Net::Package>& p) override {
    seen += static_cast<long>(p->Data()->size() > 0);
    return true;
  }
};

// IDs run from 100 to 199, and each body is filled with its packet's index.
std::vector<std::shared_ptr<Core::Net::Package>> makePackets(const Core::Net::Client& c) {
  std::vector<std::shared_ptr<Core::Net::Package>> out;
  for (int i = 0; i < kPackets; ++i) {
    auto p = c.packageFactoryEx.CreatePackage();
    p->SetMessageID(static_cast<std::uint32_t>(100 + i));
    p->SetData(std::vector<std::uint8_t>(kBody, static_cast<std::uint8_t>(i)));
    out.push_back(p);
  }
  return out;
}

void BM_ScriptSocketFrame(benchmark::State& state) {
  // Declared first, so it is destroyed last, after the socket and packets taken from its script.
  script::Runtime rt;
  publishNet(rt);
  rt.doString(R"(
    seen, bytes = 0, 0
    sock = XSocketWaper.createXSocket()
    sock:set_on_receive(function(msg, err, body) seen = seen + 1 bytes = bytes + #body end)
  )");
  lua_State* L = rt.state();
  lua_getglobal(L, "sock");
  auto sock = script::Stack<std::shared_ptr<XSocket::XSocketWaper>>::get(L, -1);
  // The shared_ptr is already held, so the pop only restores the Lua stack.
  lua_pop(L, 1);
  auto manager = XSocket::XSocketManager::Instance();
  manager->addClient(sock->client());
  manager->updateProcess();
  auto scriptHandle = sock->client()->Handle();
  const auto scriptPackets = makePackets(*sock->client());

  auto module = std::make_shared<CountingModule>();
  // The range 0 to 0xFFFF covers the packet IDs 100 to 199.
  module->SetStartid(0);
  module->SetEndid(0xFFFF);
  auto hostHandle = std::make_shared<Core::Net::SampleHandler>();
  hostHandle->AddModule(module);
  auto hostClient = Core::Net::NetManager::GetInstance().CreateClient(hostHandle);
  // Both packet lists are built once and sent again in each iteration, so creating packets is not
  // timed.
  const auto hostPackets = makePackets(*hostClient);

  double hostSeconds = 0, scriptSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& p : hostPackets) hostHandle->Packet(hostClient, p);
    hostHandle->Process();
    // Ends the host's span and starts the script's; each span covers queueing 100 packets and then
    // processing them.
    const auto t1 = std::chrono::steady_clock::now();
    for (const auto& p : scriptPackets) scriptHandle->Packet(sock->client(), p);
    manager->updateProcess();
    const auto t2 = std::chrono::steady_clock::now();
    hostSeconds += std::chrono::duration<double>(t1 - t0).count();
    scriptSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations()) * kPackets;
  // Seconds to nanoseconds per packet: 0.00005 s for one iteration of 100 packets is 500 ns.
  state.counters["script_ns_per_packet"] = scriptSeconds / n * 1e9;
  state.counters["host_module_ns_per_packet"] = hostSeconds / n * 1e9;
  // Host time over script time, so a value below 1 means the script path is slower: 200 ns against
  // 1000 ns gives 0.2.
  state.counters["vs_host_module"] = hostSeconds / scriptSeconds;
  // The Lua counter and the module's counter must both equal iterations * 100; a result that is
  // not an integer counts as 0 and fails the check.
  if (rt.doString("return seen").integer().value_or(0) != static_cast<long>(n) ||
      module->seen != static_cast<long>(n))
    state.SkipWithError("not every packet was delivered");
  manager->clearInfo();
}
BENCHMARK(BM_ScriptSocketFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
