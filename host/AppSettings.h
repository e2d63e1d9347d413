#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The app's settings: luahost.json in the app directory, with command-line overrides. The
// engine reads some facts under its own names; toEngine() adds those.
class AppSettings {
 public:
  // Parses the settings file; false with `error` when it cannot be read or is not an object.
  static bool load(const std::string& file, nlohmann::json& out, std::string* error);
  // Applies "KEY=VALUE" overrides: a VALUE that parses as JSON is taken as such, otherwise as
  // text. Dotted keys set nested members. False with `error` for a malformed override.
  static bool applyOverrides(nlohmann::json& settings, const std::vector<std::string>& overrides,
                             std::string* error);
  // The settings as the engine reads them: deviceId → deviceUniqueIdentifier,
  // appVersion → version (app keys win over engine keys of the same meaning).
  static nlohmann::json toEngine(const nlohmann::json& settings);
};
