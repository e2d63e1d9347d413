#pragma once

#include <cstdint>
#include <string>

namespace XHttp {

// One record of a version list, fields in stream order.
struct VersionData {
  std::int32_t crc = 0;
  std::int32_t devid = 0;
  std::string path;
  std::int32_t fileSize = 0;
  std::int32_t opType = 0;
  std::int32_t opId = 0;
};

}  // namespace XHttp
