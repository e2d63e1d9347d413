#pragma once

#include <cstdint>

// Integer XOR for scripts, whose number type makes a reliable 32-bit XOR awkward.
// Scripts call it as BitWaper.xor; `xor` is a reserved word in C++.
class BitWaper {
 public:
  static std::int32_t Xor(std::int32_t a, std::int32_t b);
};
