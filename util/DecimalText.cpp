/*
 * Converts between number texts, GMP integers and doubles. For reading, split() trims a text and
 * cuts it into views, and digitsValue() joins those digits into one unscaled integer;
 * formatScaled() turns such an integer back into text, given its count of fractional digits.
 * "1.50" splits into "1" and "5", joins to 15, and with scale 1 is written as "1.5". The views own
 * nothing, so the text given to split() must outlive its pieces.
 */
#include "util/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "util/IntegerText.h"

namespace Sqrt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Length in bytes of the white-space character that starts at `pos`, 0 when there is none.
std::size_t spaceAt(std::string_view s, std::size_t pos) {
  const std::size_t left = s.size() - pos;
  // Reads the first byte unchecked, so `pos` must be below the size; `left` guards the bytes after
  // it.
  const unsigned char c = byteAt(s, pos);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c == 0xC2 && left >= 2) {
    const unsigned char c1 = byteAt(s, pos + 1);
    return (c1 == 0x85 || c1 == 0xA0) ? 2 : 0;  // NEL, no-break space
  }
  if (left < 3) return 0;
  const unsigned char c1 = byteAt(s, pos + 1);
  const unsigned char c2 = byteAt(s, pos + 2);
  if (c == 0xE1) return (c1 == 0x9A && c2 == 0x80) ? 3 : 0;  // ogham space mark
  if (c == 0xE2 && c1 == 0x80) {
    // en quad .. hair space, line and paragraph separators, narrow no-break space
    return ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF) ? 3 : 0;
  }
  if (c == 0xE2) return (c1 == 0x81 && c2 == 0x9F) ? 3 : 0;  // medium mathematical space
  if (c == 0xE3) return (c1 == 0x80 && c2 == 0x80) ? 3 : 0;  // ideographic space
  return 0;
}

// Length in bytes of the white-space character that ends just before `end`, 0 when none.
std::size_t spaceBefore(std::string_view s, std::size_t end) {
  // Tries each length and accepts only a character that ends exactly at `end`. For a no-break
  // space (C2 A0), length 1 sees A0 alone and fails, then length 2 matches.
  for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
    if (spaceAt(s.substr(0, end), end - len) == len) return len;
  }
  return 0;
}

// Moves `pos` past the digits it returns. Without a digit there, the view is empty and `pos`
// stays, which split() relies on for texts such as ".5".
std::string_view digitRun(std::string_view s, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < s.size() && isDigit(s[pos])) ++pos;
  return s.substr(start, pos - start);
}

std::string magnitudeDigits(const mpz_class& value) {
  // mpz_sizeinbase counts neither the sign nor the closing NUL, hence the 2 extra bytes. In base
  // 10 it may also be one too high, so the real length is measured afterwards.
  std::string digits(mpz_sizeinbase(value.get_mpz_t(), 10) + 2, '\0');
  mpz_get_str(digits.data(), 10, value.get_mpz_t());
  digits.resize(std::strlen(digits.c_str()));
  // formatScaled() places the point by counting digits, so a sign must not be among them.
  if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
  return digits;
}

}  // namespace

std::string_view DecimalText::trimSpace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t n = spaceAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t n = spaceBefore(text, end);
    // The second test keeps a space at the tail from reaching into bytes already trimmed at the
    // front.
    if (n == 0 || end - n < begin) break;
    end -= n;
  }
  return text.substr(begin, end - begin);
}

std::optional<DecimalText::Pieces> DecimalText::split(std::string_view text) {
  const std::string_view s = trimSpace(text);
  Pieces pieces;
  std::size_t pos = 0;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    pieces.negative = s[pos] == '-';
    ++pos;
  }
  pieces.intDigits = digitRun(s, pos);
  if (pos < s.size() && s[pos] == '.') {
    pieces.hasPoint = true;
    ++pos;
    std::string_view frac = digitRun(s, pos);
    // Tested before the trailing zeros go, so ".0" is accepted although its fraction ends up
    // empty, while "." alone is refused.
    if (pieces.intDigits.empty() && frac.empty()) return std::nullopt;
    while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
    pieces.fracDigits = frac;
  }
  // Leftover characters refuse the whole text: "1e5" stops at the "e", "1.2.3" at the second
  // point.
  if (pos != s.size()) return std::nullopt;
  return pieces;
}

// The sign is not applied and the scale is not returned: "12" and "5" give 125, and the caller
// must remember the one fractional digit.
mpz_class DecimalText::digitsValue(std::string_view intDigits, std::string_view fracDigits) {
  while (!intDigits.empty() && intDigits.front() == '0') intDigits.remove_prefix(1);
  std::string digits;
  digits.reserve(intDigits.size() + fracDigits.size());
  digits.append(intDigits);
  digits.append(fracDigits);
  mpz_class value;
  // mpz_set_str rejects an empty string, so "0" or a lone sign keeps the zero that mpz_class
  // starts with.
  if (!digits.empty()) mpz_set_str(value.get_mpz_t(), digits.c_str(), 10);
  return value;
}

std::string DecimalText::formatInteger(const mpz_class& value) {
  std::string text(mpz_sizeinbase(value.get_mpz_t(), 10) + 2, '\0');
  mpz_get_str(text.data(), 10, value.get_mpz_t());
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string DecimalText::formatScaled(const mpz_class& unscaled, std::uint64_t scale) {
  if (scale == 0 || sgn(unscaled) == 0) return formatInteger(unscaled);
  const std::string digits = magnitudeDigits(unscaled);
  std::string text = sgn(unscaled) < 0 ? "-" : "";
  std::string_view frac = digits;
  std::size_t leadingZeros = 0;  // zeros between the point and the digits
  // -12345 with scale 2 has three integer digits and gives "-123.45"; 5 with scale 3 has none, so
  // two zeros are put before it, giving "0.005".
  if (digits.size() > scale) {
    const std::size_t intLen = digits.size() - static_cast<std::size_t>(scale);
    text.append(digits, 0, intLen);
    frac.remove_prefix(intLen);
  } else {
    text += '0';
    leadingZeros = static_cast<std::size_t>(scale) - digits.size();
  }
  while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
  // 1200 with scale 2 loses both fractional zeros here and is written as "12", without a point.
  if (!frac.empty()) {
    text += '.';
    text.append(leadingZeros, '0');
    text.append(frac);
  }
  return text;
}

std::string DecimalText::fromDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buf[64];
  // Without a precision argument, to_chars writes the fewest digits that read back as the same
  // double.
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  // d[.ddd]e±x: the digits and where the point goes.
  const std::size_t e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  const bool negative = !mantissa.empty() && mantissa.front() == '-';
  if (negative) mantissa.remove_prefix(1);
  std::string digits;
  for (char c : mantissa) {
    if (isDigit(c)) digits += c;
  }
  // to_chars writes the exponent as a sign and at least two digits: always an int32.
  const long point =
      1 +
      static_cast<long>(Core::Util::IntegerText::read<std::int32_t>(sci.substr(e + 1)).value_or(0));
  std::string text = negative ? "-" : "";
  // `point` counts the digits before the decimal point. 1.5e-3 has point -2 and becomes "0.0015",
  // 1.5e3 has point 4 and is padded to "1500", 1.25e1 has point 2 and becomes "12.5".
  if (point <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-point), '0');
    text += digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    text += digits;
    text.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    text.append(digits, 0, static_cast<std::size_t>(point));
    text += '.';
    text.append(digits, static_cast<std::size_t>(point));
  }
  return text;
}

std::string DecimalText::quote(std::string_view text) {
  constexpr std::size_t kShown = 64;
  std::string quoted = "\"";
  if (text.size() <= kShown) {
    quoted.append(text);
  } else {
    // text[cut] is the first byte left out. If a three-byte character covers bytes 63 to 65, byte
    // 64 is a continuation byte and the cut moves back to 63.
    std::size_t cut = kShown;
    while (cut > 0 && (byteAt(text, cut) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
    quoted.append(text.substr(0, cut));
    quoted += "...";
  }
  quoted += '"';
  return quoted;
}

}  // namespace Sqrt
