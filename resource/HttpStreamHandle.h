#pragma once

#include <optional>
#include <string>
#include <vector>

#include "resource/StreamHandle.h"
#include "resource/VersionData.h"

namespace XHttp {

// A stream handle whose texts carry a 16-bit signed little-endian byte count
// instead of a terminator; reads version records and lists.
class HttpStreamHandle : public Core::Resource::StreamHandle {
 public:
  using StreamHandle::Read;
  using StreamHandle::StreamHandle;

  // Answers the bytes used (prefix and text), 0 when no prefix could be read. A
  // negative count makes the text unreadable: 0, value untouched.
  int Read(std::string& value) override;

  // Nothing when any field could not be read.
  std::optional<VersionData> ReadVersionData();
  // A count, then that many records; stops early at the end of the stream and
  // drops records that could not be read.
  std::vector<VersionData> ReadVersionList();
};

}  // namespace XHttp
