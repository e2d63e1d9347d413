/*
 * Turns numbers into text and text into sprite numbers, so "-5" gives 12 and 5.
 */
#include "ui/NumberGlyphs.h"

#include <cmath>
#include <cstdio>

std::optional<std::vector<int>> numberGlyphs(const std::string& text) {
  std::vector<int> out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch >= '0' && ch <= '9')
      out.push_back(ch - '0');
    else if (ch == '.')
      out.push_back(10);
    else if (ch == '+')
      out.push_back(11);
    else if (ch == '-')
      out.push_back(12);
    else if (ch == '*')
      out.push_back(13);
    else
      return std::nullopt;
  }
  return out;
}

std::string generalNumberText(double value) {
  // printf's "%G" would write "NAN" and "INF" here.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[40];
  // 0.1 gives "0.1", while 1e15 has too many digits and gives "1E+15".
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return buf;
}
