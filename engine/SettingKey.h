#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What one setting may hold.
enum class SettingType {
  Text,    // a string
  Flag,    // true or false
  Whole,   // a whole number within the range
  Number,  // a finite number within the range
  Code,    // a whole number or a string (an error code, a version code)
  Code32,  // a 32-bit whole number, or its decimal text
  Texts,   // a list of strings
  List,    // a list; its reader looks inside
  Object,  // an object; its reader looks inside
  Table,   // a list or an object; its reader looks inside
};

// One key the host reads: declared once, beside its reader, and gathered into the settings
// schema that checks a run's settings at boot and prints the settings table. The name is a
// dotted path; "*" stands for any member name and "[]" for each element of a list
// ("ads.placements.*.fill", "taptap.anti[].code").
struct SettingKey {
  std::string_view name;
  SettingType type = SettingType::Text;
  std::string_view description;
  double low = 0;  // Whole and Number: the range, both ends included
  double high = 0;
  double fallback = 0;  // Whole and Number: the default; Flag: 1 for true
  // Text and Code: the default, as read and as shown ("" for none); lists and objects: the
  // default in words, for the table only.
  std::string_view shownDefault = {};
  // A scenario: one value, or a non-empty list of them taken in turn, the last repeating.
  bool steps = false;

  // What a value must be, in words: "a whole number from 1 to 16384".
  std::string wanted() const;
  // The default, as the table shows it.
  std::string shownFallback() const;
  // Whether `v` fits (null counts as missing and fits).
  bool fits(const nlohmann::json& v) const;
  // The last part of the name: what a reader of the enclosing object looks up.
  std::string_view member() const;
};

// A value as an error line shows it: short, whatever the file holds.
std::string shownValue(const nlohmann::json& v);

}  // namespace engine
