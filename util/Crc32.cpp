#include "util/Crc32.h"

#include <zlib.h>

namespace Core::Util {

// zlib keeps the table; asking for it builds it where zlib builds tables at run time.
void Crc32::InitTable() { (void)get_crc_table(); }

std::uint32_t Crc32::ComputeChecksum(std::span<const std::uint8_t> bytes) {
  InitTable();
  if (bytes.empty()) {
    return 0;
  }
  // crc32_z takes the length as size_t, so arrays beyond 4 GiB need no chunking.
  return static_cast<std::uint32_t>(crc32_z(crc32_z(0L, Z_NULL, 0), bytes.data(), bytes.size()));
}

std::array<std::uint8_t, 4> Crc32::ComputeChecksumBytes(std::span<const std::uint8_t> bytes) {
  const std::uint32_t crc = ComputeChecksum(bytes);
  return {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
          static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
}

}  // namespace Core::Util
