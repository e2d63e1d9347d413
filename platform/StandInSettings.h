#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/SettingKey.h"

namespace platform {

// Typed reading of one stand-in's settings object. A missing key keeps the default; a value
// of the wrong kind is logged ("<owner>: setting <key> is not ..., ignored") and keeps it too.
class StandInSettings {
 public:
  StandInSettings(const nlohmann::json& settings, std::string owner);

  // Text, or a whole number written as its decimal text (codes, version numbers).
  void read(const char* key, std::string& out) const;
  // Text only.
  void readText(const char* key, std::string& out) const;
  void read(const char* key, bool& out) const;
  // A whole number, or its decimal text (codes may be written either way).
  void read(const char* key, std::int32_t& out) const;
  // Whole milliseconds within the declared key's range, looked up by its last name part.
  void read(const engine::SettingKey& key, std::chrono::milliseconds& out) const;
  // A whole number of 64 bits; a finite number in range is cut to its whole part.
  void read(const char* key, std::int64_t& out) const;
  // A finite number.
  void read(const char* key, double& out) const;
  void read(const char* key, std::vector<std::string>& out) const;
  // The objects of a list: a value that is not a list, and entries that are not objects, are
  // logged and left out.
  std::vector<nlohmann::json> objects(const char* key) const;
  // A scenario: one value, or a non-empty list of them that successive uses take in turn,
  // the last repeating ("fill": [false, true] fails the first load only). `out` holds the
  // default as its one entry; an entry of the wrong kind is logged and takes the default.
  template <class T>
  void readSteps(const char* key, std::vector<T>& out) const {
    auto it = settings_.find(key);
    if (it == settings_.end() || out.empty()) return;
    if (!it->is_array()) {
      T v = out.front();
      read(key, v);
      out.assign(1, v);
      return;
    }
    if (it->empty()) {
      bad(key, "a value or a non-empty list");
      return;
    }
    std::vector<T> steps;
    for (const auto& e : *it) {
      T v = out.front();
      StandInSettings(nlohmann::json{{key, e}}, owner_).read(key, v);
      steps.push_back(v);
    }
    out = std::move(steps);
  }
  // Entry `n` (from 0) of a scenario, the last repeating.
  template <class T>
  static T step(const std::vector<T>& steps, std::size_t n) {
    return steps[n < steps.size() ? n : steps.size() - 1];
  }
  // A nested object, or an empty one.
  StandInSettings child(const char* key) const;
  const nlohmann::json& json() const { return settings_; }
  const std::string& owner() const { return owner_; }

 private:
  void bad(const char* key, const char* wanted) const;

  nlohmann::json settings_;
  std::string owner_;
};

}  // namespace platform
