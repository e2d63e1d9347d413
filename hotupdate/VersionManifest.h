#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotupdate/ParseError.h"

namespace HotUpdate {

// The manifest payload: miniVersion|version|digest|game[|visiSize|visiNum].
struct VersionManifest {
  // The only game identifier a device accepts.
  static constexpr std::string_view kGame = "velto";
  // A remote manifest longer than this (encoded) is refused before decoding.
  static constexpr std::size_t kMaxEncodedLength = 500;

  std::string miniVersion;
  std::int32_t version = 0;
  std::string digest;  // suffix of the list's name on the server
  std::string game;
  // Both present or both absent; read only from a payload of at least six fields.
  std::optional<std::int32_t> visiSize;
  std::optional<std::int32_t> visiNum;

  std::string payload() const;

  // Fewer than four fields: Incomplete. A bad version (or threshold, with six fields):
  // Format or Overflow. Fields past the sixth are ignored. The game is not checked here.
  static std::optional<VersionManifest> parse(std::string_view payload,
                                              ParseError* error = nullptr);

  // The payload cut at every "|", empty fields kept.
  static std::vector<std::string_view> fields(std::string_view payload);
};

}  // namespace HotUpdate
