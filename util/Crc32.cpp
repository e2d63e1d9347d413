#include "util/Crc32.h"

namespace Core::Util {

namespace {

using Table = std::array<std::uint32_t, 256>;

Table buildTable() {
  Table table{};
  for (std::uint32_t i = 0; i < table.size(); ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) {
      c = (c >> 1) ^ ((c & 1u) != 0 ? 0xEDB88320u : 0u);
    }
    table[i] = c;
  }
  return table;
}

const Table& table() {
  // Built once; a function-local static also makes the first use safe off the main thread.
  static const Table t = buildTable();
  return t;
}

}  // namespace

void Crc32::InitTable() { (void)table(); }

std::uint32_t Crc32::ComputeChecksum(std::span<const std::uint8_t> bytes) {
  InitTable();
  if (bytes.empty()) {
    return 0;
  }
  const Table& t = table();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc = t[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  }
  return ~crc;
}

std::array<std::uint8_t, 4> Crc32::ComputeChecksumBytes(std::span<const std::uint8_t> bytes) {
  const std::uint32_t crc = ComputeChecksum(bytes);
  return {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
          static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
}

}  // namespace Core::Util
