#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/Package.h"
#include "net/PackageFactoryEx.h"

namespace Core::Net {

// The client's receive buffer and reassembly: bytes are appended behind what is
// already held, every complete packet is cut out and decoded, and the rest is
// moved to the front to wait for more. No lock of its own; the client calls it
// under its receive lock.
class PacketCutter {
 public:
  static constexpr int kBufferSize = 81960;
  using Sink = std::function<void(const std::shared_ptr<Package>&)>;
  // Asked before each packet is cut; false leaves the rest buffered.
  using Room = std::function<bool()>;

  explicit PacketCutter(const PackageFactoryEx& factory);

  // Where the next received bytes go, and how many fit.
  std::uint8_t* WritePtr() { return receiveData.data() + currentReceivePos; }
  int FreeSpace() const { return kBufferSize - currentReceivePos; }
  // Accounts for n bytes written at WritePtr().
  void Commit(int n);
  // Copies bytes in (at most FreeSpace()); returns how many were taken.
  int Append(const std::uint8_t* bytes, int n);

  // Cuts and decodes every complete packet, handing each to `sink`, oldest
  // first, as long as `room` (when given) allows. True when it stopped because
  // `room` said no: the uncut bytes stay buffered for a later call. Throws
  // std::runtime_error (or std::length_error) for a header with a negative
  // length, a packet that can never fit the buffer, a corrupt or oversized gzip
  // body, or a failure of `sink`.
  bool Cut(std::uint32_t packageKey, const Sink& sink, const Room& room = {});

  // Empties and zeroes the buffer; the packet count is kept.
  void Reset();
  int Buffered() const { return currentReceivePos; }
  const std::uint8_t* Bytes() const { return receiveData.data(); }
  std::uint32_t ReceiveSeqId() const { return receiveSeqId; }

 private:
  const PackageFactoryEx& factory_;
  std::vector<std::uint8_t> receiveData;
  int currentReceivePos = 0;
  std::uint32_t receiveSeqId = 0;
};

}  // namespace Core::Net
