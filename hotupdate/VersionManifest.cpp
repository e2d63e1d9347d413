/*
 * Reads and writes the "|"-separated manifest. parse() cuts the payload with fields(), then
 * converts the numbers through WholeNumber and stops at the first bad one.
 */
#include "hotupdate/VersionManifest.h"

#include "hotupdate/WholeNumber.h"

namespace HotUpdate {

// The views point into `payload` and are valid only as long as its text. There is always at least
// one field: "a||b" gives three, an empty payload one empty field.
std::vector<std::string_view> VersionManifest::fields(std::string_view payload) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = payload.find('|', start);
    if (bar == std::string_view::npos) {
      out.push_back(payload.substr(start));
      return out;
    }
    out.push_back(payload.substr(start, bar - start));
    start = bar + 1;
  }
}

std::string VersionManifest::payload() const {
  std::string out = miniVersion + "|" + std::to_string(version) + "|" + digest + "|" + game;
  // If either threshold is set, both are written, with 1 or 15 for the absent one, because parse()
  // reads them only as a pair.
  if (visiSize || visiNum) {
    out += "|" + std::to_string(visiSize.value_or(1)) + "|" + std::to_string(visiNum.value_or(15));
  }
  return out;
}

std::optional<VersionManifest> VersionManifest::parse(std::string_view payload, ParseError* error) {
  const auto fail = [error](ParseError why) -> std::optional<VersionManifest> {
    if (error) *error = why;
    return std::nullopt;
  };
  const auto parts = fields(payload);
  if (parts.size() < 4) return fail(ParseError::Incomplete);
  VersionManifest m;
  m.miniVersion = std::string(parts[0]);
  ParseError why = ParseError::None;
  const auto version = WholeNumber::parse(parts[1], &why);
  if (!version) return fail(why);
  m.version = *version;
  m.digest = std::string(parts[2]);
  m.game = std::string(parts[3]);
  // With exactly five fields the fifth is ignored and both thresholds stay absent.
  if (parts.size() >= 6) {
    const auto size = WholeNumber::parse(parts[4], &why);
    if (!size) return fail(why);
    const auto num = WholeNumber::parse(parts[5], &why);
    if (!num) return fail(why);
    m.visiSize = *size;
    m.visiNum = *num;
  }
  if (error) *error = ParseError::None;
  return m;
}

}  // namespace HotUpdate
