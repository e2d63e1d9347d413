/*
 * Turns a colour text into four floats by way of one packed 32-bit number, red in the top byte and
 * alpha in the lowest. Text starting with '#' is read digit by digit; anything else is lowercased
 * and looked up in a table of names. Both routes end in fromBytes, and text that fits neither
 * gives nullopt.
 */
#include "engine/ColorUtility.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color fromBytes(std::uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
          static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgba & 0xFF) / 255.0f};
}

}  // namespace

std::optional<Color> ColorUtility::tryParseHtmlString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    // At most eight digits pass, so the shifts below never push a bit out of the 32-bit value.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
      const int d = hexDigit(c);
      if (d < 0) return std::nullopt;
      v = (v << 4) | static_cast<std::uint32_t>(d);
      if (n <= 4) v = (v << 4) | static_cast<std::uint32_t>(d);  // #RGB doubles each digit
    }
    // No alpha was given, so full alpha is appended: #F80 has become 0xFF8800 by now and ends as
    // 0xFF8800FF.
    if (n == 3 || n == 6) v = (v << 8) | 0xFF;
    return fromBytes(v);
  }
  static const std::array<std::pair<const char*, std::uint32_t>, 22> kNames{{
      {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},      {"blue", 0x0000FFFF},
      {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},
      {"yellow", 0xFFFF00FF},   {"lime", 0x00FF00FF},      {"fuchsia", 0xFF00FFFF},
      {"white", 0xFFFFFFFF},    {"silver", 0xC0C0C0FF},    {"grey", 0x808080FF},
      {"black", 0x000000FF},    {"orange", 0xFFA500FF},    {"brown", 0xA52A2AFF},
      {"maroon", 0x800000FF},   {"green", 0x008000FF},     {"olive", 0x808000FF},
      {"navy", 0x000080FF},     {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},
      {"magenta", 0xFF00FFFF},
  }};
  std::string lower(text);
  // tolower needs a non-negative value and char may be signed, hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, value] : kNames)
    if (lower == name) return fromBytes(value);
  return std::nullopt;
}

}  // namespace engine
