/*
 * Turns a byte stream into whole packets. Bytes enter through Append, or through WritePtr followed
 * by Commit, and Cut walks them from the front. currentReceivePos marks the end of the held bytes
 * and stays within 0..kBufferSize. The remainder moves to the front once, after the loop, not per
 * packet.
 */
#include "net/PacketCutter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/XDebug.h"
#include "net/PackageHeaderEx.h"
#include "net/WireBytes.h"

namespace Core::Net {

PacketCutter::PacketCutter(const PackageFactoryEx& factory)
    : factory_(factory), receiveData(kBufferSize, 0) {}

void PacketCutter::Commit(int n) {
  if (n < 0 || n > FreeSpace()) throw std::out_of_range("receive overruns the buffer");
  currentReceivePos += n;
}

int PacketCutter::Append(const std::uint8_t* bytes, int n) {
  // A negative n takes nothing and a large one is cut short, so the caller must compare the result
  // with n.
  const int take = std::clamp(n, 0, FreeSpace());
  if (take > 0) std::memcpy(WritePtr(), bytes, static_cast<std::size_t>(take));
  currentReceivePos += take;
  return take;
}

void PacketCutter::Reset() {
  std::fill(receiveData.begin(), receiveData.end(), std::uint8_t{0});
  currentReceivePos = 0;
}

bool PacketCutter::Cut(std::uint32_t packageKey, const Sink& sink, const Room& room) {
  int offset = 0;
  int available = currentReceivePos;
  bool full = false;
  while (available > 0) {
    if (room && !room()) {
      full = true;
      break;
    }
    if (available >= PackageHeaderEx::ByteSize) {
      // A packet bigger than the buffer could never complete: fail now instead
      // of waiting on a full buffer.
      const auto length =
          static_cast<std::int32_t>(WireBytes::GetU32(receiveData.data() + offset + 4));
      // The largest body is 81960 - 8 = 81952 bytes. A negative length skips this test and goes on
      // to CreatePackage.
      if (length >= 0 && length > kBufferSize - PackageHeaderEx::ByteSize) {
        throw std::runtime_error("packet of " + std::to_string(length) +
                                 " body bytes exceeds the receive buffer of " +
                                 std::to_string(kBufferSize) + " bytes");
      }
    }
    auto packet = factory_.CreatePackage(receiveData, offset, available);
    if (!packet) break;
    const int size = packet->AllSize();
    // PackageHeaderEx accepts any number, so this can throw only with another header type.
    if (!packet->Header()->CheckSeqNum(receiveSeqId + 1)) {
      throw std::runtime_error("[Client ReceiveCallBack] error seq message " +
                               std::to_string(packet->MessageID()) + ".");
    }
    packet->SetKey(packageKey);
    const bool decoded = packet->decode();
    // Advancing before the decode result is tested drops an undecodable packet instead of cutting
    // it again on the next call.
    offset += size;
    if (!decoded) {
      XDebug::LogWarning("[Client ReceiveCallBack] client decode failed, message:" +
                         std::to_string(packet->MessageID()));
      break;
    }
    ++receiveSeqId;
    if (sink) sink(packet);
    available = currentReceivePos - offset;
  }
  if (offset > 0) {
    // The ranges may overlap, hence memmove. With 30 bytes held and 22 cut, the last 8 move to the
    // front.
    std::memmove(receiveData.data(), receiveData.data() + offset,
                 static_cast<std::size_t>(currentReceivePos - offset));
    currentReceivePos -= offset;
  }
  if (!full && currentReceivePos >= kBufferSize) {
    throw std::runtime_error("receive buffer full without a complete packet");
  }
  return full;
}

}  // namespace Core::Net
