// Drives the bounded receive queue: a byte stream arrives in arbitrary chunks, is cut into
// packets while the handler accepts them, waits in the handler's queue, and leaves it through
// per-frame deliveries with small budgets. Reading stops whenever the queue is full and starts
// again once a delivery has drained it to half, as the client does.
//
// Checked after every step: the queue stays within its bounds (one packet may cross the byte
// bound), every delivery stays within its budget, packets come out in the order they were cut,
// events come only once no packet waits, and at the end nothing is lost.
//
// Input: bytes 0-3 choose the limits and byte 4 seeds the chunk sizes and the frame rhythm;
// the rest is the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>

#include "engine/Log.h"
#include "net/Client.h"
#include "net/DeliveryBudget.h"
#include "net/PackageEx.h"
#include "net/PacketCutter.h"
#include "net/SampleHandler.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::size_t kInflateCap = 64 * 1024;

class OrderedHandler : public Core::Net::SampleHandler {
 public:
  using Core::Net::SampleHandler::Process;
  void Process(const std::shared_ptr<Core::Net::Package>& p) override {
    check(p && p->MessageID() != HEART_MESSAGE_REQUEST_ID);
    check(p->Header()->Length() == static_cast<int>(p->Data()->size()));
    const auto it = order.find(p.get());
    check(it != order.end() && it->second == delivered);
    order.erase(it);
    ++delivered;
    deliveredBytes += static_cast<std::size_t>(p->AllSize());
  }
  bool ProcessEvent(const std::shared_ptr<Core::Net::Client>&, Core::Net::Event::Type,
                    std::int32_t) override {
    check(QueuedPackets() == 0);
    ++events;
    return true;
  }
  std::map<const Core::Net::Package*, std::size_t> order;
  std::size_t delivered = 0, deliveredBytes = 0, events = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    Core::Net::PackageEx::SetMaxInflatedSize(kInflateCap);
    return true;
  }();
  (void)quiet;
  if (size < 5) return 0;
  Core::Net::ReceiveLimits limits;
  limits.queueBytes = 64 + static_cast<std::size_t>(data[0]) * 512;
  limits.queuePackets = 1 + data[1] % 32;
  const std::size_t framePackets = 1 + data[2] % 8;
  const std::size_t frameBytes = 1 + static_cast<std::size_t>(data[3]) * 256;
  auto handler = std::make_shared<OrderedHandler>();
  handler->SetReceiveLimits(limits);
  auto client = Core::Net::Client::Create();
  client->SetHandle(handler);
  Core::Net::PackageFactoryEx factory;
  Core::Net::PacketCutter cutter(factory);
  // The largest packet that may cross the byte bound.
  const std::size_t largest =
      8 + std::max<std::size_t>(Core::Net::PacketCutter::kBufferSize, kInflateCap);

  std::uint32_t seed = data[4] * 2654435761u + 1;
  std::size_t at = 5, cut = 0, heartbeats = 0, queuedEvents = 0;
  bool paused = false, failed = false;
  auto frame = [&] {
    auto budget = Core::Net::DeliveryBudget::of(framePackets, frameBytes);
    const std::size_t before = handler->delivered, beforeBytes = handler->deliveredBytes;
    handler->Deliver(budget);
    const std::size_t n = handler->delivered - before;
    check(n <= framePackets);
    // Every packet but the last one fits into what was left of the bytes.
    check(n == 0 || handler->deliveredBytes - beforeBytes < frameBytes + largest);
    if (paused && handler->QueuedBytes() <= limits.queueBytes / 2 &&
        handler->QueuedPackets() <= limits.queuePackets / 2)
      paused = false;
  };
  while (at < size && !failed) {
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 28) < 5 || paused) {
      frame();
      if ((seed >> 24) % 7 == 0) {
        handler->Event(client, Core::Net::Event::Type::CONNECT, 0);
        ++queuedEvents;
      }
      continue;
    }
    const std::size_t want = 1 + (seed >> 12) % 4096;
    const int n = cutter.Append(data + at, static_cast<int>(std::min(want, size - at)));
    at += static_cast<std::size_t>(std::max(n, 0));
    try {
      paused = cutter.Cut(
          0,
          [&](const std::shared_ptr<Core::Net::Package>& p) {
            if (p->MessageID() == 0) {
              ++heartbeats;
            } else {
              handler->order[p.get()] = cut - heartbeats;
            }
            ++cut;
            handler->Packet(client, p);
          },
          [&] { return handler->Accepting(client); });
    } catch (const std::exception&) {
      failed = true;  // receive error: the client reports it and closes
    }
    check(handler->QueuedPackets() <= limits.queuePackets);
    check(handler->QueuedBytes() < limits.queueBytes + largest);
    check(!paused || cutter.Buffered() > 0);
  }
  while (handler->QueuedPackets() > 0) frame();
  frame();
  check(handler->delivered + heartbeats == cut);
  check(handler->events == queuedEvents);
  check(handler->order.empty());
  check(cutter.ReceiveSeqId() == cut);
  return 0;
}
