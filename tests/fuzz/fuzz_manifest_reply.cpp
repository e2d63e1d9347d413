// Feeds arbitrary reply bodies to the manifest's acceptance as the update runs it: the length
// check, the byte text, the fields, the game and the numbers.
// Nothing may escape; what is accepted must hold up: it came from a short enough body, it has
// our game, and its payload written as byte text again reads back the same.
//
// Input: the body as the server would send it (a byte-order mark is dropped first, as the
// update does).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hotupdate/ByteText.h"
#include "hotupdate/ManifestReply.h"
#include "hotupdate/VersionManifest.h"

namespace {

using HotUpdate::ByteText;
using HotUpdate::ManifestReply;
using HotUpdate::VersionManifest;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);

  const std::string logged = ManifestReply::logText(body);
  check(logged.size() <= ManifestReply::kLogPrefix + 3 ||
        logged.size() <= VersionManifest::kMaxEncodedLength);

  const auto reply = ManifestReply::judge(body);
  using Verdict = ManifestReply::Verdict;
  check((reply.verdict == Verdict::TooLong) == (body.size() > VersionManifest::kMaxEncodedLength));
  check(reply.manifest.has_value() == (reply.verdict == Verdict::Accepted));
  if (reply.verdict == Verdict::TooLong || reply.verdict == Verdict::Undecodable) {
    check(reply.payload.empty());
    return 0;
  }
  for (char c : reply.payload) check(static_cast<unsigned char>(c) < 0x80);
  check(ByteText::decode(ByteText::encode(reply.payload)).payload == reply.payload);
  if (reply.verdict != Verdict::Accepted) return 0;

  const VersionManifest& m = *reply.manifest;
  check(m.game == VersionManifest::kGame);
  check(m.visiSize.has_value() == m.visiNum.has_value());
  const auto fields = VersionManifest::fields(reply.payload);
  check(fields.size() >= 4 && fields[0] == m.miniVersion && fields[2] == m.digest);
  // The payload is what the device writes as its manifest: it must read as the same version.
  const auto again = ManifestReply::judge(ByteText::encode(reply.payload));
  check(again.verdict == Verdict::Accepted && again.manifest->version == m.version);
  return 0;
}
