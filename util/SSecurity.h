#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Core::Util {

// XXTEA over byte arrays, in place, with a caller-supplied 128-bit key. Keeps no
// state and holds no key, so it may run on any thread.
class SSecurity {
 public:
  using Key = std::array<std::uint32_t, 4>;

  // floor(size / 4) little-endian words; the trailing size % 4 bytes are dropped.
  static std::vector<std::uint32_t> ToUIntArray(std::span<const std::uint8_t> bytes);
  // XXTEA on the first |n| words: n > 1 encrypts, n < -1 decrypts, otherwise
  // nothing. |n| larger than the array is refused (logged, nothing changed).
  static void btea(std::span<std::uint32_t> v, std::int32_t n, const Key& key);
  // Arrays shorter than 8 bytes are left alone. The trailing size % 4 bytes are
  // neither encrypted nor changed; the size never changes. Always true.
  static bool xxteaEncode(std::span<std::uint8_t> bytes, const Key& key);
  static bool xxteaDecode(std::span<std::uint8_t> bytes, const Key& key);
};

}  // namespace Core::Util
