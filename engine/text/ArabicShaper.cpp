/*
 * Shapes and reorders text one line at a time with FriBidi. fix() splits at newlines and fixLine()
 * decodes each line, converts it to display order and encodes it again, returning the input line
 * when there is nothing to do or a step before encoding fails.
 */
#include "engine/text/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

namespace engine {

namespace {

constexpr FriBidiChar kFill = 0xFEFF;  // left where a ligature swallowed a letter

std::string fixLine(std::string_view line) {
  // A UTF-8 character takes at most four bytes, so a line over 262144 bytes must exceed the 65536
  // character limit and need not be decoded.
  if (line.empty() || line.size() > ArabicShaper::kMaxLineChars * 4) return std::string(line);
  // Each character takes at least one byte, so the byte count is room enough.
  std::vector<FriBidiChar> logical(line.size() + 1);
  const FriBidiStrIndex n =
      fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, line.data(),
                                 static_cast<FriBidiStrIndex>(line.size()), logical.data());
  if (n <= 0 || static_cast<std::size_t>(n) > ArabicShaper::kMaxLineChars) return std::string(line);
  bool rtl = false;
  for (FriBidiStrIndex i = 0; i < n && !rtl; ++i)
    rtl = FRIBIDI_IS_RTL(fribidi_get_bidi_type(logical[i]));
  if (!rtl) return std::string(line);
  std::vector<FriBidiChar> visual(static_cast<std::size_t>(n) + 1);
  FriBidiParType base = FRIBIDI_PAR_ON;  // from the first strong letter
  if (!fribidi_log2vis(logical.data(), n, &base, visual.data(), nullptr, nullptr, nullptr))
    return std::string(line);
  std::vector<FriBidiChar> kept;
  kept.reserve(static_cast<std::size_t>(n));
  for (FriBidiStrIndex i = 0; i < n; ++i)
    if (visual[i] != kFill) kept.push_back(visual[i]);
  // At most four bytes a character, and the terminator.
  std::string out(kept.size() * 4 + 1, '\0');
  const FriBidiStrIndex bytes = fribidi_unicode_to_charset(
      FRIBIDI_CHAR_SET_UTF8, kept.data(), static_cast<FriBidiStrIndex>(kept.size()), out.data());
  out.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  return out;
}

}  // namespace

std::string ArabicShaper::fix(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  // The <= lets text ending in a newline yield one last empty line, so "a\n" keeps its newline.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    out += fixLine(text.substr(start, stop - start));
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace engine
