#pragma once

#include <cstdint>

namespace Core::Resource {

// Which root a relative file name is taken from. FixPath: the writable copy if
// there is one, else the packaged one.
enum class DirectoryType : std::int32_t {
  ReadPath = 1,
  WritePath = 2,
  FixPath = 3,
};

}  // namespace Core::Resource
