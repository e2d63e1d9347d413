#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The names of every setting some part of the host reads, in one list, so that a misspelt key
// (which would otherwise be ignored in silence) can be named with the key it was probably
// meant to be. Each entry is a dotted path; "*" stands for any member name (a map keyed by
// the app's own ids) and "[]" for each element of a list. An entry with no entries below it
// is a leaf: what it holds is the reader's business and is not walked.
class SettingKeys {
 public:
  struct Unknown {
    std::string key;                     // dotted, as found: "ads.placments"
    std::optional<std::string> nearest;  // the known key it most resembles: "ads.placements"
  };

  // Every known key pattern.
  static std::span<const std::string_view> known();
  // The members of `settings` that no part of the host reads, outermost first: a member that
  // is unknown is reported once, not what lies below it. Member names with dots count as
  // nested ("bundle.maxInflatedMiB" at the top is the member maxInflatedMiB of bundle).
  static std::vector<Unknown> unknown(const nlohmann::json& settings);
};
