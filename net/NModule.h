#pragma once

#include <cstdint>
#include <memory>

namespace Core::Net {

class Client;
class Package;

// Receives the packets whose message id lies in [startid, endid].
class NModule {
 public:
  virtual ~NModule() = default;

  std::uint32_t Startid() const { return startid; }
  void SetStartid(std::uint32_t id) { startid = id; }
  std::uint32_t Endid() const { return endid; }
  void SetEndid(std::uint32_t id) { endid = id; }

  // Main thread. The base module ignores the packet.
  virtual bool Dispatch(const std::shared_ptr<Client>& client,
                        const std::shared_ptr<Package>& packet);

 private:
  std::uint32_t startid = 0;
  std::uint32_t endid = 0;
};

}  // namespace Core::Net
