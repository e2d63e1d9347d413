#include "hotupdate/VersionItem.h"

#include <string_view>

namespace HotUpdate {

namespace {

bool staysInside(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string VersionItem::localName() const {
  if (m.empty()) return n;
  std::string out;
  out.reserve(n.size());
  for (std::size_t i = 0; i < n.size();) {
    if (n.compare(i, m.size(), m) == 0) {
      i += m.size();
    } else {
      out.push_back(n[i]);
      ++i;
    }
  }
  return out;
}

// The written name is checked too: removing the digest can join ". + digest + ." into "..".
bool VersionItem::hasSafeName() const { return staysInside(n) && staysInside(localName()); }

}  // namespace HotUpdate
