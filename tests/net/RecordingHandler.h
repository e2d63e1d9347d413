#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/Client.h"
#include "net/Package.h"
#include "net/SampleHandler.h"
#include "tests/support/PumpUntil.h"

namespace lhtest {

// A handler that writes down, on the delivering thread, what reaches the game:
// packets and events in one timeline.
class RecordingHandler : public Core::Net::SampleHandler {
 public:
  struct Item {
    bool isPacket;
    std::uint32_t id;  // message id, or event type
    std::int32_t error;
    std::vector<std::uint8_t> body;
    // Identity only: holding the client here would make a cycle through its handler.
    const Core::Net::Client* client;
    std::uint32_t compressFlag;
  };

  using Core::Net::SampleHandler::Process;
  void Process(const std::shared_ptr<Core::Net::Package>& p) override {
    items.push_back({true, p->MessageID(), static_cast<std::int32_t>(p->ErrorID()),
                     p->Data() ? *p->Data() : std::vector<std::uint8_t>{}, p->C().get(),
                     p->Header() ? p->Header()->GetCompressType() : 0});
    SampleHandler::Process(p);
  }
  bool ProcessEvent(const std::shared_ptr<Core::Net::Client>& c, Core::Net::Event::Type type,
                    std::int32_t error) override {
    items.push_back({false, static_cast<std::uint32_t>(type), error, {}, c.get(), 0});
    return true;
  }

  std::vector<Item> packets() const { return filter(true); }
  std::vector<Item> events() const { return filter(false); }
  bool hasEvent(Core::Net::Event::Type type, std::int32_t error) const {
    for (const auto& i : items) {
      if (!i.isPacket && i.id == static_cast<std::uint32_t>(type) && i.error == error) return true;
    }
    return false;
  }

  // Delivers like a frame loop until `done` holds.
  bool pumpUntil(const std::function<bool()>& done) {
    return lhtest::pumpUntil(done, [this] { Process(); });
  }
  // Keeps delivering for a while, for checks that nothing more arrives.
  void pumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      Process();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::vector<Item> items;

 private:
  std::vector<Item> filter(bool packets) const {
    std::vector<Item> out;
    for (const auto& i : items) {
      if (i.isPacket == packets) out.push_back(i);
    }
    return out;
  }
};

}  // namespace lhtest
