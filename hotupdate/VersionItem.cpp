#include "hotupdate/VersionItem.h"

#include <string_view>

#include "resource/RelativeName.h"

namespace HotUpdate {

namespace {

// A file's name: not empty, not a directory, and below the writable directory.
bool staysInside(std::string_view name) {
  return !name.empty() && name.back() != '/' && Core::Resource::RelativeName::staysInside(name);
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
