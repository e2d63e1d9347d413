#pragma once

#include <string>

// Digit-by-digit arithmetic on non-negative decimal digit texts (no sign, no leading zeros):
// the cost of computing one digit at a time, kept as a baseline for the GMP-backed numbers.
class DecimalReference {
 public:
  // Schoolbook product: one partial product per digit of b, accumulated with carries.
  static std::string multiply(const std::string& a, const std::string& b);
  // Long division, truncated: each quotient digit by repeated subtraction of b from the
  // running remainder. b must not be "0".
  static std::string divide(const std::string& a, const std::string& b);
};
