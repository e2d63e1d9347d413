/*
 * Decodes version records from a stream, one field after another. ReadVersionList reads a count
 * and calls ReadVersionData for each record, which in turn uses the length-prefixed text Read
 * below. They all advance one shared stream position, so fields must be read in exactly the order
 * they were written.
 */
#include "resource/HttpStreamHandle.h"

#include <array>
#include <cstdint>

#include "engine/Log.h"

namespace XHttp {

int HttpStreamHandle::Read(std::string& value) {
  std::array<std::uint8_t, 2> prefix{};
  const int got = Read(std::span<std::uint8_t>(prefix));
  if (got <= 0) return 0;
  // The low byte comes first: 2C 01 is 300. The cast to 16 bits makes FF FF into -1, which is
  // refused below.
  const auto count = static_cast<std::int16_t>(prefix[0] | (prefix[1] << 8));
  if (count < 0) {
    engine::Log::error("[HttpStreamHandle Read] error: negative text length " +
                       std::to_string(count));
    return 0;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  const int body = count > 0 ? Read(std::span<std::uint8_t>(bytes)) : 0;
  value.assign(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(body));
  // An empty text still answers 2 for its prefix, so ReadVersionData does not take it for a
  // failure.
  return got + body;
}

std::optional<VersionData> HttpStreamHandle::ReadVersionData() {
  VersionData data;
  // The first field that fails ends the record; the bytes read up to then stay consumed.
  if (Read(data.crc) <= 0 || Read(data.devid) <= 0 || Read(data.path) <= 0 ||
      Read(data.fileSize) <= 0 || Read(data.opType) <= 0 || Read(data.opId) <= 0)
    return std::nullopt;
  return data;
}

std::vector<VersionData> HttpStreamHandle::ReadVersionList() {
  std::vector<VersionData> list;
  std::int32_t count = 0;
  if (Read(count) <= 0 || count <= 0) return list;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int64_t before = position();
    // Ends the loop when the count promises more records than the stream holds.
    if (before >= length()) break;
    if (auto record = ReadVersionData()) list.push_back(std::move(*record));
    // A stream that no longer moves (a read error) would spin through the count.
    if (position() == before) break;
  }
  return list;
}

}  // namespace XHttp
