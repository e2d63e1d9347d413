/*
 * Judges a name by its text alone, segment by segment, without asking the file system.
 */
#include "resource/RelativeName.h"

#include <algorithm>

namespace Core::Resource {

bool RelativeName::staysInside(std::string_view name) {
  if ((!name.empty() && name.front() == '/') || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    // "a/../b" contains the segment ".." and fails, while "a..b" is one segment and passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace Core::Resource
