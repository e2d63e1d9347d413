#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingKey.h"

namespace engine {

// Read-only view of the app's settings (luahost.json merged with command-line overrides).
// Keys are member names; a dotted key ("http.timeout") walks nested objects. Every lookup
// has a default used when the key is missing or holds another type.
class Settings {
 public:
  Settings() = default;
  explicit Settings(nlohmann::json root) : root_(std::move(root)) {}

  bool has(std::string_view key) const { return lookup(key) != nullptr; }
  std::string getString(std::string_view key, std::string fallback = {}) const;
  long long getInt(std::string_view key, long long fallback = 0) const;
  double getDouble(std::string_view key, double fallback = 0) const;
  bool getBool(std::string_view key, bool fallback = false) const;
  // Strings of an array; entries of other types are skipped.
  std::vector<std::string> getStringArray(std::string_view key) const;
  // Typed reads of a declared key: a missing value or one of another type gives the key's
  // default; a number beyond the key's range is clamped into it, never wrapped.
  std::string text(const SettingKey& key) const;  // Text, Code (a whole number as its text)
  bool flag(const SettingKey& key) const;
  long long whole(const SettingKey& key) const;
  double number(const SettingKey& key) const;
  // The raw value, or null.
  nlohmann::json get(std::string_view key) const;
  const nlohmann::json& root() const { return root_; }

  // `overrides` merged into `base`: objects member by member, anything else replaced.
  static nlohmann::json merge(nlohmann::json base, const nlohmann::json& overrides);

 private:
  const nlohmann::json* lookup(std::string_view key) const;
  nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace engine
