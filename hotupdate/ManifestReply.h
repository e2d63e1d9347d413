#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "hotupdate/ParseError.h"
#include "hotupdate/VersionManifest.h"

namespace HotUpdate {

// A remote manifest reply judged as the update takes it: its length, its byte text, its
// fields and its game identifier, in that order.
struct ManifestReply {
  enum class Verdict {
    Accepted,
    TooLong,      // more encoded characters than a manifest may have
    Undecodable,  // a bad piece of byte text (`error` says which)
    NotOurs,      // fewer than four fields, or another game
    BadNumber,    // a version or threshold that is no 32-bit number (`error` says which)
  };

  // The longest reply body worth reading: the encoded limit and a UTF-8 byte-order mark. A
  // longer body can only be refused as too long, so its transfer is stopped there.
  static constexpr std::size_t kMaxBodyBytes = VersionManifest::kMaxEncodedLength + 3;
  // How much of a reply too long to take goes into the log.
  static constexpr std::size_t kLogPrefix = 64;

  Verdict verdict = Verdict::Undecodable;
  ParseError error = ParseError::None;
  std::string payload;                      // decoded: every verdict but TooLong, Undecodable
  std::optional<VersionManifest> manifest;  // Accepted only

  // `text`: the body as text, its byte-order mark dropped.
  static ManifestReply judge(std::string_view text);
  // The reply as the log shows it: whole when it is short enough to be a manifest, otherwise
  // its first kLogPrefix bytes and "...".
  static std::string logText(std::string_view text);
};

}  // namespace HotUpdate
