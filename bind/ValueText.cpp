/*
 * Formats the components of a value type as bracketed text, such as "(1.00, -0.50)"; an empty list
 * gives "()".
 */
#include "bind/ValueText.h"

#include <cstdio>

namespace bind {

std::string valueText(const char* fmt, std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    char buf[32];
    // Output beyond 31 characters is cut, not overrun.
    std::snprintf(buf, sizeof buf, fmt, double(v));
    out += (first ? "" : ", ") + std::string(buf);
    first = false;
  }
  return out + ")";
}

}  // namespace bind
