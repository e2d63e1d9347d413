// Feeds arbitrary texts to the readers of the version manifest and the file list. Nothing may
// escape them; what they accept must hold up: listed names stay inside the writable directory,
// and whatever was read writes back and reads again as the same.
//
// Input: byte 0 picks the reader, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "hotupdate/ByteText.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionItem.h"
#include "hotupdate/VersionList.h"
#include "hotupdate/VersionManifest.h"

namespace {

using HotUpdate::ByteText;
using HotUpdate::UpdateMgr;
using HotUpdate::VersionItem;
using HotUpdate::VersionList;
using HotUpdate::VersionManifest;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void list(std::string_view json) {
  std::vector<VersionItem> refused;
  const auto read = VersionList::fromJson(json, &refused);
  if (!read) return;
  for (const auto& item : read->version_list) check(item.hasSafeName());
  for (const auto& item : refused) check(!item.hasSafeName());
  check(VersionList::fromJson(read->toJson()) == read);
}

void manifest(std::string_view payload) {
  const auto m = VersionManifest::parse(payload);
  if (!m) return;
  check(m->visiSize.has_value() == m->visiNum.has_value());
  check(VersionManifest::fields(payload).size() >= 4);
  // Written again from its fields, a manifest without "|" inside them reads the same.
  if (m->miniVersion.find('|') == std::string::npos && m->digest.find('|') == std::string::npos &&
      m->game.find('|') == std::string::npos) {
    const auto again = VersionManifest::parse(m->payload());
    check(again && again->version == m->version && again->digest == m->digest &&
          again->visiNum == m->visiNum && again->visiSize == m->visiSize);
  }
}

void byteText(std::string_view encoded) {
  const auto decoded = ByteText::decode(encoded);
  if (!decoded.ok()) {
    check(decoded.payload.empty());
    return;
  }
  for (char c : decoded.payload) check(static_cast<unsigned char>(c) < 0x80);
  check(ByteText::decode(ByteText::encode(decoded.payload)).payload == decoded.payload);
  manifest(decoded.payload);
  list(decoded.payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      byteText(text);
      break;
    case 1:
      manifest(text);
      break;
    case 2:
      list(text);
      break;
    default: {
      const auto cut = text.find('\x01');
      UpdateMgr::compareCSharpVersion(text.substr(0, cut),
                                      cut == std::string_view::npos ? "" : text.substr(cut + 1));
      UpdateMgr::readRemoteList(text);
      break;
    }
  }
  return 0;
}
