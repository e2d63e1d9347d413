// Runs arbitrary byte streams through the client's receive path: the receive
// buffer and packet cutter, then the standard handler (heartbeat replies go to
// an unconnected client's send queue) and its main-thread delivery. A stream may
// end in a receive error (the client would close); nothing else may escape, and
// the buffer accounting must hold after every receive.
//
// Input: byte 0 seeds the sizes of the simulated receives; the rest is the
// stream.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/Log.h"
#include "net/Client.h"
#include "net/PackageEx.h"
#include "net/PacketCutter.h"
#include "net/SampleHandler.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

class CountingHandler : public Core::Net::SampleHandler {
 public:
  using Core::Net::SampleHandler::Process;
  void Process(const std::shared_ptr<Core::Net::Package>& p) override {
    check(p && p->MessageID() != HEART_MESSAGE_REQUEST_ID);
    check(p->Header()->Length() == static_cast<int>(p->Data()->size()));
    ++delivered;
  }
  std::size_t delivered = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    Core::Net::PackageEx::SetMaxInflatedSize(1u << 20);
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  auto handler = std::make_shared<CountingHandler>();
  auto client = Core::Net::Client::Create();
  client->SetHandle(handler);
  Core::Net::PackageFactoryEx factory;
  Core::Net::PacketCutter cutter(factory);

  std::uint32_t seed = data[0] * 2654435761u + 1;
  std::size_t at = 1, fed = 0, cut = 0, heartbeats = 0;
  while (at < size) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t want = 1 + (seed >> 16) % 4096;
    const int n = cutter.Append(data + at, static_cast<int>(std::min(want, size - at)));
    check(n > 0);
    at += static_cast<std::size_t>(n);
    fed += static_cast<std::size_t>(n);
    try {
      cutter.Cut(0, [&](const std::shared_ptr<Core::Net::Package>& p) {
        ++cut;
        if (p->MessageID() == 0) ++heartbeats;
        handler->Packet(client, p);
      });
    } catch (const std::exception&) {
      break;  // receive error: the client reports it and closes
    }
    check(cutter.Buffered() >= 0 && cutter.Buffered() < Core::Net::PacketCutter::kBufferSize);
    check(fed - static_cast<std::size_t>(cutter.Buffered()) >= 8 * cut);
  }
  handler->Process();
  check(handler->delivered + heartbeats == cut);
  check(cutter.ReceiveSeqId() == cut);
  check(client->SendSeqId() == heartbeats);
  return 0;
}
