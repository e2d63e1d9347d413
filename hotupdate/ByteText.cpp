/*
 * Turns bytes into decimal numbers separated by spaces, and back. encode() looks up the text for
 * each ASCII byte in a prepared table and writes one "?" for each other character; decode() cuts
 * at spaces, checks each number and stops at the first fault.
 */
#include "hotupdate/ByteText.h"

#include <cstdint>

#include "util/IntegerText.h"

namespace HotUpdate {

namespace {

// Length of the UTF-8 sequence starting at `i`, or 1 for a byte that starts none.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  // Lead bytes 0xC0, 0xC1 and those above 0xF4 never occur in UTF-8, so they count as stray bytes.
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  // A sequence cut off by the end of the text counts as a stray byte, which keeps the reads below
  // in range.
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (c < 0x80 || c > 0xBF) return 1;
  }
  return n;
}

// The plain space is left out because it is the separator: two in a row give an empty piece, which
// is a Format error.
bool isSpaceAround(char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string ByteText::encode(std::string_view payload) {
  // Every value is below 128: its decimal text, with the separating space in front.
  struct Table {
    char text[128][4];
    unsigned char length[128];
    Table() {
      for (unsigned v = 0; v < 128; ++v) {
        const std::string t = " " + std::to_string(v);
        length[v] = static_cast<unsigned char>(t.size());
        for (std::size_t k = 0; k < t.size(); ++k) text[v][k] = t[k];
      }
    }
  };
  static const Table table;
  std::string out;
  // The longest entry is " 127" with four characters, so four per byte is always enough. For "1é",
  // three bytes, 12 characters are reserved, " 49 63" fills six, and the result is "49 63".
  out.resize(payload.size() * 4);
  char* p = out.data();
  for (std::size_t i = 0; i < payload.size();) {
    const auto c = static_cast<unsigned char>(payload[i]);
    unsigned value = c;
    if (c >= 0x80) {
      value = '?';
      i += sequenceLength(payload, i);
    } else {
      ++i;
    }
    for (unsigned k = 0; k < table.length[value]; ++k) p[k] = table.text[value][k];
    p += table.length[value];
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
  if (!out.empty()) out.erase(0, 1);  // no space before the first value
  return out;
}

ByteText::Decoded ByteText::decode(std::string_view encoded) {
  Decoded result;
  if (encoded.empty()) return result;
  // Only an estimate; the string grows if the numbers are short.
  result.payload.reserve(encoded.size() / 3 + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t space = encoded.find(' ', start);
    std::string_view piece = encoded.substr(
        start, space == std::string_view::npos ? std::string_view::npos : space - start);
    while (!piece.empty() && isSpaceAround(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isSpaceAround(piece.back())) piece.remove_suffix(1);
    if (piece.empty()) {
      result.error = ParseError::Format;
      break;
    }
    // Digits only: a byte is never written with a sign.
    std::uint32_t value = 0;
    const auto fault = piece.front() < '0' || piece.front() > '9'
                           ? Core::Util::IntegerText::Fault::Format
                           : Core::Util::IntegerText::parse(piece, value);
    if (fault == Core::Util::IntegerText::Fault::Format) {
      result.error = ParseError::Format;
      break;
    }
    // 256 is an Overflow, while 200 is accepted and becomes "?" below.
    if (fault == Core::Util::IntegerText::Fault::Range || value > 255) {
      result.error = ParseError::Overflow;
      break;
    }
    result.payload.push_back(value > 127 ? '?' : static_cast<char>(value));
    if (space == std::string_view::npos) break;
    // After a trailing space this is the end of the text, so the last piece is empty and gives a
    // Format error.
    start = space + 1;
  }
  // A failed decode hands out no partial payload.
  if (!result.ok()) result.payload.clear();
  return result;
}

}  // namespace HotUpdate
