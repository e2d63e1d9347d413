#include "hotupdate/WholeNumber.h"

namespace HotUpdate {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<std::int32_t> WholeNumber::parse(std::string_view text, ParseError* error) {
  const auto fail = [error](ParseError why) -> std::optional<std::int32_t> {
    if (error) *error = why;
    return std::nullopt;
  };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return fail(ParseError::Format);
  std::int64_t value = 0;
  bool big = false;
  for (char c : text) {
    if (c < '0' || c > '9') return fail(ParseError::Format);
    if (!big) value = value * 10 + (c - '0');
    if (value > 2147483648LL) big = true;
  }
  if (negative) value = -value;
  if (big || value > 2147483647LL || value < -2147483648LL) return fail(ParseError::Overflow);
  if (error) *error = ParseError::None;
  return static_cast<std::int32_t>(value);
}

}  // namespace HotUpdate
