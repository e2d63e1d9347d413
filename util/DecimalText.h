#pragma once

#include <gmpxx.h>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Sqrt {

// Integer types a number may be made from (characters and bool are not numbers).
template <class T>
concept DecimalInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
    !std::same_as<T, signed char> && !std::same_as<T, unsigned char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// The decimal texts the number classes read and write. A number text is: optional white
// space, one optional "+" or "-", decimal digits with at most one ".", optional white space.
// A sign alone, or nothing but white space, means zero; a point needs a digit beside it.
class DecimalText {
 public:
  // A number text cut into its pieces; the views point into the text given to split().
  struct Pieces {
    bool negative = false;
    bool hasPoint = false;
    std::string_view intDigits;   // leading zeros kept
    std::string_view fracDigits;  // trailing zeros removed
  };

  // Empty when the text is not a number text.
  static std::optional<Pieces> split(std::string_view text);
  // Removes white space (ASCII and the Unicode space characters, in UTF-8) at both ends.
  static std::string_view trimSpace(std::string_view text);

  // The digits as an integer; empty digits read as zero.
  static mpz_class digitsValue(std::string_view intDigits, std::string_view fracDigits);

  // Normal form of an integer: "-" only before a non-zero magnitude, no leading zeros.
  static std::string formatInteger(const mpz_class& value);
  // Normal form of unscaled / 10^scale: "0." before a fraction below one, no trailing
  // fractional zeros, no point without a fraction.
  static std::string formatScaled(const mpz_class& unscaled, std::uint64_t scale);

  // Shortest text that reads back as the same double, written without an exponent.
  // Not-a-number and infinities give "NaN", "Infinity" and "-Infinity".
  static std::string fromDouble(double value);

  // The text in double quotes for a message, cut to a readable length.
  static std::string quote(std::string_view text);
};

}  // namespace Sqrt
