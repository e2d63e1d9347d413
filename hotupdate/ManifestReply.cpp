/*
 * Judges a manifest reply in stages, stopping at the first that fails, and shortens overlong
 * replies for the log.
 */
#include "hotupdate/ManifestReply.h"

#include "hotupdate/ByteText.h"

namespace HotUpdate {

ManifestReply ManifestReply::judge(std::string_view text) {
  ManifestReply reply;
  if (text.size() > VersionManifest::kMaxEncodedLength) {
    reply.verdict = Verdict::TooLong;
    return reply;
  }
  auto decoded = ByteText::decode(text);
  if (!decoded.ok()) {
    reply.verdict = Verdict::Undecodable;
    reply.error = decoded.error;
    return reply;
  }
  reply.payload = std::move(decoded.payload);
  const auto parts = VersionManifest::fields(reply.payload);
  // Compared before the numbers are parsed, so another game's manifest is NotOurs even if its
  // version is unreadable.
  if (parts.size() < 4 || parts[3] != VersionManifest::kGame) {
    reply.verdict = Verdict::NotOurs;
    return reply;
  }
  reply.manifest = VersionManifest::parse(reply.payload, &reply.error);
  reply.verdict = reply.manifest ? Verdict::Accepted : Verdict::BadNumber;
  return reply;
}

std::string ManifestReply::logText(std::string_view text) {
  if (text.size() <= VersionManifest::kMaxEncodedLength) return std::string(text);
  // Cut before a UTF-8 sequence, not inside one.
  std::size_t cut = kLogPrefix;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // A three-byte character starting at byte 63 has a continuation byte at 64, so the cut moves
  // back to 63.
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace HotUpdate
