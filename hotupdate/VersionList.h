#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotupdate/VersionItem.h"

namespace HotUpdate {

// The file list: {"version_list":[{"n":...,"m":...,"s":...},...]} written compactly.
struct VersionList {
  std::vector<VersionItem> version_list;

  // Compact JSON, members in the order n, m, s.
  std::string toJson() const;
  static std::string toJson(std::span<const VersionItem> items);

  // nullopt when the text is not a JSON object or its "version_list" is neither an array nor
  // null. An entry that is not an object, or whose members have the wrong type, is dropped;
  // an entry whose name would leave the writable directory is dropped too and added to
  // `refused`. Every dropped entry is logged.
  static std::optional<VersionList> fromJson(std::string_view json,
                                             std::vector<VersionItem>* refused = nullptr);

  bool operator==(const VersionList&) const = default;
};

}  // namespace HotUpdate
