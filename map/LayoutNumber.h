#pragma once

#include <cstdint>
#include <string_view>

// The numbers of a layout file are decimal texts. Both readers accept surrounding white space
// and one leading sign; anything else that is not a plain decimal number (an empty text, a
// thousands separator, hexadecimal, NaN, an infinity, a value out of range) raises
// MapError(Number) naming the member.
class LayoutNumber {
 public:
  // An integer in int32 range: "12", "-5", " +7 ".
  static std::int32_t parseInt(std::string_view member, std::string_view text);
  // parseInt without the failure: false when the text is not such an integer.
  static bool readInt(std::string_view text, std::int32_t& value);
  // The failure parseInt reports for a text readInt refused.
  [[noreturn]] static void refuseInt(std::string_view member, std::string_view text);
  // A finite float: "2", "-0.5", ".5", "1e3".
  static float parseFloat(std::string_view member, std::string_view text);
};
