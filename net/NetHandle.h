#pragma once

#include <cstdint>
#include <memory>

#include "net/DeliveryBudget.h"
#include "net/Event.h"

namespace Core::Net {

class Client;
class Package;

// Receiver of one client's reports. Event and Packet arrive on network threads
// and must only queue; ProcessEvent and Process run on the main thread.
class NetHandle {
 public:
  virtual ~NetHandle() = default;

  virtual bool ProcessEvent(const std::shared_ptr<Client>& client, Core::Net::Event::Type type,
                            std::int32_t error) = 0;
  virtual bool Event(const std::shared_ptr<Client>& client, Core::Net::Event::Type type,
                     std::int32_t error) = 0;
  virtual int Packet(const std::shared_ptr<Client>& client,
                     const std::shared_ptr<Package>& packet) = 0;
  virtual void Process() = 0;

  // Network thread, inside the client's receive lock, before each packet is cut: false when
  // the handler holds all it may. The client then stops reading and waits for the handler
  // to call its ResumeReceive once the main thread has drained enough.
  virtual bool Accepting(const std::shared_ptr<Client>& client) {
    (void)client;
    return true;
  }
  // Main thread: delivers what fits into the frame's budget; the rest waits, in order.
  virtual void Deliver(DeliveryBudget& budget) {
    (void)budget;
    Process();
  }
};

}  // namespace Core::Net
