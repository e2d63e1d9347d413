#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingKey.h"

// The settings schema: every key some part of the host reads, as the engine and each linked
// subsystem's record declare them (name, type, range, default, meaning). The boot checks a
// run's settings against it, and a misspelt key (which would otherwise be ignored in silence)
// is named with the key it was probably meant to be. Each name is a dotted path; "*" stands
// for any member name (a map keyed by the app's own ids) and "[]" for each element of a list.
// An entry with no entries below it is a leaf: what it holds is the reader's business and is
// not walked.
class SettingKeys {
 public:
  struct Unknown {
    std::string key;                     // dotted, as found: "ads.placments"
    std::optional<std::string> nearest;  // the known key it most resembles: "ads.placements"
  };

  // Every declared key: the engine's, then each linked record's.
  static std::span<const engine::SettingKey> schema();
  // Every known key pattern.
  static std::span<const std::string_view> known();
  // The first value of `settings` that does not fit its key (a wrong type, a number out of
  // range, a list or object expected on the way to a key), as one line naming the key.
  static std::optional<std::string> check(const nlohmann::json& settings);
  // The schema as a Markdown table, one row per key.
  static std::string table();
  // The members of `settings` that no part of the host reads, outermost first: a member that
  // is unknown is reported once, not what lies below it. Member names with dots count as
  // nested ("bundle.maxInflatedMiB" at the top is the member maxInflatedMiB of bundle). Only
  // the first `suggested` get a nearest known key: a file of a million stray keys costs a
  // walk, not a million comparisons with every known name.
  static std::vector<Unknown> unknown(const nlohmann::json& settings,
                                      std::size_t suggested = SIZE_MAX);
};
