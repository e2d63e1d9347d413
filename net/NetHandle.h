#pragma once

#include <cstdint>
#include <memory>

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
};

}  // namespace Core::Net
