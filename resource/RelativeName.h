#pragma once

#include <string_view>

namespace Core::Resource {

// Names that come from scripts and server lists are relative to a root directory: these checks
// keep them below it.
class RelativeName {
 public:
  RelativeName() = delete;

  // False for an absolute name, a ".." segment, a backslash or a NUL byte.
  static bool staysInside(std::string_view name);
};

}  // namespace Core::Resource
