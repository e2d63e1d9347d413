#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Core::Net {

// What is left of one frame's delivery: packets and bytes the scripts may still be handed.
// A packet is taken while both are above zero, so the last one may overdraw the bytes.
struct DeliveryBudget {
  std::int64_t packets = std::numeric_limits<std::int64_t>::max();
  std::int64_t bytes = std::numeric_limits<std::int64_t>::max();

  static DeliveryBudget unlimited() { return {}; }
  static DeliveryBudget of(std::size_t packetCount, std::size_t byteCount) {
    constexpr auto top = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    return {static_cast<std::int64_t>(packetCount < top ? packetCount : top),
            static_cast<std::int64_t>(byteCount < top ? byteCount : top)};
  }

  bool left() const { return packets > 0 && bytes > 0; }
  void take(std::size_t packetBytes) {
    --packets;
    bytes -= static_cast<std::int64_t>(packetBytes);
  }
};

}  // namespace Core::Net
