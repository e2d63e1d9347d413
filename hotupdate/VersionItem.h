#pragma once

#include <cstdint>
#include <string>

namespace HotUpdate {

// One file of a version list: name relative to the writable directory ("/" separators),
// MD5 digest of the content (32 lowercase hexadecimal digits) and size in bytes.
struct VersionItem {
  std::string n;
  std::string m;
  std::int32_t s = 0;

  // The name the downloaded file is written under: `n` with every occurrence of `m` removed.
  std::string localName() const;
  // Both `n` and localName() name a file inside the writable directory: not empty, not
  // absolute, no backslash, no NUL, no ".." part and not ending in "/".
  bool hasSafeName() const;

  bool operator==(const VersionItem&) const = default;
};

}  // namespace HotUpdate
