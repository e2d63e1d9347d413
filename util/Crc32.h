#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Core::Util {

// CRC-32 (reflected 0xEDB88320, init and final complement), computed by zlib.
class Crc32 {
 public:
  // Builds the 256-entry table on first use; later calls do nothing.
  static void InitTable();
  // An empty (or null) array gives 0.
  static std::uint32_t ComputeChecksum(std::span<const std::uint8_t> bytes);
  // The checksum, least significant byte first.
  static std::array<std::uint8_t, 4> ComputeChecksumBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace Core::Util
