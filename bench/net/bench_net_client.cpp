// One client round-tripping messages through a local echo peer, against a bare
// asio client doing the same framing; and the packet cutter's throughput.
#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include "EchoServer.h"
#include "engine/Log.h"
#include "net/Client.h"
#include "net/NetManager.h"
#include "net/PacketCutter.h"
#include "net/SampleHandler.h"
#include "util/Data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// Each call to Batch() in either client completes exactly this many round trips, so the two
// elapsed times divide directly into a ratio.
constexpr int kBatch = 2000;  // messages per iteration
// Must not exceed kBatch: both Batch() methods send this many messages up front without checking
// the total.
constexpr int kWindow = 16;   // messages in flight

// Game-like bodies: some structure, some noise, so gzip has real work.
Bytes Body(std::size_t n) {
  // Every fourth byte is the top byte of a generator with a fixed seed, so all runs use the same
  // body. The bytes between hold i / 16: positions 17 to 19 hold 1, positions 33 to 35 hold 2.
  Bytes b(n);
  std::uint32_t x = 7;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    b[i] = (i % 4 == 0) ? static_cast<std::uint8_t>(x >> 24) : static_cast<std::uint8_t>(i / 16);
  }
  return b;
}

// The server is built on the first call and then shared by both clients and by every run of the
// benchmark.
luahost_bench::EchoServer& Echo() {
  static luahost_bench::EchoServer server(1);
  return server;
}

// Writes the low byte first whatever the host's byte order: 100 << 16 becomes the bytes 0, 0, 100,
// 0.
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(const std::uint8_t* p) {
  // Only the top byte needs the cast. The bytes are promoted to int, and a value of 128 or more
  // shifted by 24 would not fit in one.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The reference: a blocking asio client with the same wire work (8-byte
// header, gzip above 100 bytes on the way out, gunzip on the way in), keeping
// the same number of messages in flight.
class BareClient {
 public:
  BareClient(const Bytes& body, int port) : body_(body), socket_(io_) {
    socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    // Turns off Nagle's algorithm, so a small message is not held back waiting for an
    // acknowledgement of the previous one.
    socket_.set_option(asio::ip::tcp::no_delay(true));
  }
  // Fills the window, then sends one message per echo received. After 16 + 1984 sends the last 16
  // receives only drain, so the next batch starts with nothing in flight.
  void Batch() {
    int sent = 0;
    for (; sent < kWindow; ++sent) SendOne();
    for (int got = 0; got < kBatch; ++got) {
      ReceiveOne();
      if (sent < kBatch) {
        SendOne();
        ++sent;
      }
    }
  }

 private:
  void SendOne() {
    Bytes payload;
    std::uint32_t flag = 0;
    // A body of exactly 100 bytes stays uncompressed, so the two benchmark sizes, 1024 and 100,
    // cover both branches.
    if (body_.size() > 100) {
      Core::Util::Data::CompressGZib(body_, payload);
      flag = 1;
    } else {
      payload = body_;
    }
    std::uint8_t header[8];
    // The upper half carries 100, the same id HostClient sets; the low bit tells the receiver that
    // the payload is gzipped.
    PutU32(header, (100u << 16) | flag);
    PutU32(header + 4, static_cast<std::uint32_t>(payload.size()));
    // Header and payload are joined so that they leave in one write.
    Bytes wire(header, header + 8);
    wire.insert(wire.end(), payload.begin(), payload.end());
    asio::write(socket_, asio::buffer(wire));
  }
  void ReceiveOne() {
    std::uint8_t header[8];
    // asio::read returns only when the whole buffer is filled and throws otherwise, so the stream
    // stays aligned on message boundaries.
    asio::read(socket_, asio::buffer(header));
    Bytes payload(GetU32(header + 4));
    asio::read(socket_, asio::buffer(payload));
    Bytes out;
    if (GetU32(header) & 1) {
      Core::Util::Data::DecompressGZib(payload, out);
    } else {
      out = std::move(payload);
    }
    if (out.size() != body_.size()) throw std::runtime_error("bad echo");
  }
  const Bytes& body_;
  // Must be declared before socket_, which is constructed from it and has to be destroyed first.
  asio::io_context io_;
  asio::ip::tcp::socket socket_;
};

class CountingHandler : public Core::Net::SampleHandler {
 public:
  using Core::Net::SampleHandler::Process;
  // The using declaration above is needed because this override would otherwise hide the Process()
  // without arguments that HostClient calls.
  void Process(const std::shared_ptr<Core::Net::Package>& p) override {
    if (p->Data()->size() != expected) throw std::runtime_error("bad echo");
    ++received;
  }
  std::size_t expected = 0;
  int received = 0;
};

// Our client and its handler, delivered from a busy main loop.
class HostClient {
 public:
  // Keeps a reference to body, so the caller's buffer must outlive this object. The wait pumps the
  // handler and ends only when isConnected() turns true.
  HostClient(const Bytes& body, int port) : body_(body) {
    handler_->expected = body.size();
    client_ = Core::Net::NetManager::GetInstance().CreateClient(handler_);
    client_->AsycConnect("127.0.0.1", port);
    while (!client_->isConnected()) handler_->Process();
  }
  ~HostClient() { client_->Close(); }
  // Tops the window up after each Process(). With 16 sent and 5 received, 11 are in flight, so 5
  // more go out. It returns once all echoes have arrived.
  void Batch() {
    handler_->received = 0;
    int sent = 0;
    for (; sent < kWindow; ++sent) SendOne();
    while (handler_->received < kBatch) {
      handler_->Process();
      for (; sent < kBatch && sent - handler_->received < kWindow; ++sent) SendOne();
    }
  }

 private:
  void SendOne() {
    auto p = client_->packageFactoryEx.CreatePackage();
    p->SetMessageID(100);
    p->SetErrorID(0);
    p->SetData(body_);
    client_->Send(p);
  }
  const Bytes& body_;
  std::shared_ptr<CountingHandler> handler_ = std::make_shared<CountingHandler>();
  std::shared_ptr<Core::Net::Client> client_;
};

// Batches of the two clients alternate, so load on the machine hits both alike.
void BM_RoundTrip(benchmark::State& state) {
  // Declared before both clients because each holds a reference to it.
  const Bytes body = Body(static_cast<std::size_t>(state.range(0)));
  BareClient bare(body, Echo().Port());
  HostClient host(body, Echo().Port());
  double bareSeconds = 0, hostSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    bare.Batch();
    auto t1 = std::chrono::steady_clock::now();
    host.Batch();
    auto t2 = std::chrono::steady_clock::now();
    bareSeconds += std::chrono::duration<double>(t1 - t0).count();
    hostSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["bare_msg_per_s"] = n / bareSeconds;
  state.counters["client_msg_per_s"] = n / hostSeconds;
  // Both sides moved the same number of messages, so this is a speed ratio: 0.020 s bare against
  // 0.025 s for the client gives 0.8.
  state.counters["vs_bare_asio"] = bareSeconds / hostSeconds;
}
// Wall time is used because the main thread spends part of each batch waiting for other threads,
// which its own CPU time would not show.
BENCHMARK(BM_RoundTrip)
    ->Arg(1024)
    ->Arg(100)
    ->MinTime(3.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A buffer of 1 KiB-body packets as one receive would leave it.
Bytes PacketRun(int* count) {
  // Appends whole packets of 8 + 1024 = 1032 bytes while another still fits. count is incremented,
  // not set, so callers pass it in as zero.
  Bytes run;
  const Bytes body = Body(1024);
  while (run.size() + 8 + body.size() <=
         static_cast<std::size_t>(Core::Net::PacketCutter::kBufferSize)) {
    std::uint8_t h[8];
    PutU32(h, 100u << 16);
    PutU32(h + 4, static_cast<std::uint32_t>(body.size()));
    run.insert(run.end(), h, h + 8);
    run.insert(run.end(), body.begin(), body.end());
    ++*count;
  }
  return run;
}

// Bytes per second from BM_MemcpyReference, kept for BM_PacketCutter1KiB. It stays 0 if that
// benchmark is filtered out, and vs_memcpy is then not reported.
double& MemcpyRate() {
  static double rate = 0;
  return rate;
}

// Reference: only moving the same bytes into a receive-sized buffer.
void BM_MemcpyReference(benchmark::State& state) {
  int count = 0;
  const Bytes run = PacketRun(&count);
  Bytes target(run.size());
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(target.data(), run.data(), run.size());
    // Together with ClobberMemory this stops the optimizer from dropping a copy whose result
    // nobody reads.
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  MemcpyRate() =
      static_cast<double>(state.iterations()) * static_cast<double>(run.size()) / seconds;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(run.size()));
}
// Must be registered before the cutter's benchmark, since benchmarks run in registration order and
// the cutter reads the rate stored here.
BENCHMARK(BM_MemcpyReference);

void BM_PacketCutter1KiB(benchmark::State& state) {
  int count = 0;
  const Bytes run = PacketRun(&count);
  Core::Net::PackageFactoryEx factory;
  Core::Net::PacketCutter cutter(factory);
  std::int64_t packets = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The run ends on a packet boundary, so each iteration feeds the cutter complete packets only.
    cutter.Append(run.data(), static_cast<int>(run.size()));
    cutter.Cut(0, [&](const std::shared_ptr<Core::Net::Package>& p) {
      benchmark::DoNotOptimize(p.get());
      ++packets;
    });
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(run.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(packets);
  state.counters["GB_per_s"] = bytes / seconds / 1e9;
  // The target is 1 GB/s, so GB_per_s is also the ratio to it.
  if (MemcpyRate() > 0) state.counters["vs_memcpy"] = bytes / seconds / MemcpyRate();
}
BENCHMARK(BM_PacketCutter1KiB);

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark runs, so that writing log lines does not add to the measured times.
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
