#include "util/IntegerText.h"

#include <limits>

namespace Core::Util {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The sign and magnitude of the text; the magnitude saturates above `limit`, so that any
// number of digits is read without overflow.
IntegerText::Fault readMagnitude(std::string_view t, std::uint64_t limit, bool& negative,
                                 std::uint64_t& magnitude) {
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
  negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return IntegerText::Fault::Format;
  std::uint64_t m = 0;
  bool over = false;
  for (char c : t) {
    if (!isDigit(c)) return IntegerText::Fault::Format;
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (!over && m > (limit - d) / 10) over = true;
    if (!over) m = m * 10 + d;
  }
  magnitude = m;
  return over ? IntegerText::Fault::Range : IntegerText::Fault::None;
}

template <typename T>
IntegerText::Fault parseAs(std::string_view text, T& value) {
  using Limits = std::numeric_limits<T>;
  // The largest magnitude either sign may have: for signed types, that of the minimum.
  constexpr std::uint64_t kMaxMagnitude = Limits::is_signed
                                              ? static_cast<std::uint64_t>(Limits::max()) + 1
                                              : static_cast<std::uint64_t>(Limits::max());
  bool negative = false;
  std::uint64_t magnitude = 0;
  const IntegerText::Fault fault = readMagnitude(text, kMaxMagnitude, negative, magnitude);
  if (fault != IntegerText::Fault::None) return fault;
  if constexpr (Limits::is_signed) {
    if (!negative && magnitude > static_cast<std::uint64_t>(Limits::max()))
      return IntegerText::Fault::Range;
    // Two's complement: the negation of the magnitude in the unsigned type, read back.
    value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
  } else {
    if (negative && magnitude != 0) return IntegerText::Fault::Range;
    value = static_cast<T>(magnitude);
  }
  return IntegerText::Fault::None;
}

}  // namespace

IntegerText::Fault IntegerText::parse(std::string_view text, std::int32_t& value) {
  return parseAs(text, value);
}

IntegerText::Fault IntegerText::parse(std::string_view text, std::int64_t& value) {
  return parseAs(text, value);
}

IntegerText::Fault IntegerText::parse(std::string_view text, std::uint32_t& value) {
  return parseAs(text, value);
}

IntegerText::Fault IntegerText::parse(std::string_view text, std::uint64_t& value) {
  return parseAs(text, value);
}

}  // namespace Core::Util
