/*
 * Turns the decimal texts of a map layout into int32 and float values, and words the failure when
 * a text is refused. The integer readers share one parser, so readInt accepts exactly the texts
 * parseInt does; a caller can collect numbers with readInt and hand a refused text to refuseInt
 * later for the same message. Floats take their own path: trim, sign, character check, then
 * from_chars.
 */
#include "map/LayoutNumber.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "map/MapError.h"
#include "util/IntegerText.h"

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, so nothing is copied; a text of white space only
// comes back empty.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

[[noreturn]] void fail(std::string_view member, std::string_view text, const char* what) {
  MapError::raise(MapError::Kind::Number, "map layout: " + std::string(member) + " \"" +
                                              std::string(text) + "\" is not " + what);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What stands against a text as an int32, if anything.
const char* intFault(std::string_view text, std::int32_t& value) {
  switch (Core::Util::IntegerText::parse(text, value)) {
    case Core::Util::IntegerText::Fault::None:
      return nullptr;
    case Core::Util::IntegerText::Fault::Range:
      return "an integer in int32 range";
    case Core::Util::IntegerText::Fault::Format:
      break;
  }
  return "a decimal integer";
}

}  // namespace

std::int32_t LayoutNumber::parseInt(std::string_view member, std::string_view text) {
  std::int32_t value = 0;
  if (const char* fault = intFault(text, value)) fail(member, text, fault);
  return value;
}

bool LayoutNumber::readInt(std::string_view text, std::int32_t& value) {
  return Core::Util::IntegerText::parse(text, value) == Core::Util::IntegerText::Fault::None;
}

void LayoutNumber::refuseInt(std::string_view member, std::string_view text) {
  std::int32_t value = 0;
  const char* fault = intFault(text, value);
  // A text that does read as an int32 has no fault to report, but this method must not return, so
  // it falls back to the general wording.
  fail(member, text, fault ? fault : "a decimal integer");
}

float LayoutNumber::parseFloat(std::string_view member, std::string_view text) {
  std::string_view t = trimmed(text);
  bool negative = false;
  // from_chars takes no plus sign, so the sign comes off by hand; a second one, as in "+-5", then
  // fails the first-character check.
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // from_chars would also take "inf", "nan" and hexadecimal forms; a layout number starts with
  // a digit or the point and holds digits, one point and an optional exponent only.
  if (t.empty() || !(isDigit(t.front()) || t.front() == '.'))
    fail(member, text, "a decimal number");
  bool digit = false;
  // Checks only up to the exponent mark: ".e5" fails below for want of a digit, while "1e" passes
  // and is left to the end check.
  for (char c : t) {
    if (isDigit(c)) {
      digit = true;
    } else if (c == 'e' || c == 'E') {
      break;
    } else if (c != '.') {
      fail(member, text, "a decimal number");
    }
  }
  if (!digit) fail(member, text, "a decimal number");
  float value = 0;
  const auto [end, ec] =
      std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) fail(member, text, "a number in float range");
  // An end short of the text means something was left over: "1.2.3" stops after "1.2".
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
    fail(member, text, "a decimal number");
  return negative ? -value : value;
}
