#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The app's settings: luahost.json in the app directory, with command-line overrides. The
// engine reads some facts under its own names; toEngine() adds those.
class AppSettings {
 public:
  // A settings file is small: anything larger is refused unread.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  // Reads and parses the settings file; false with `error` when it cannot be read, is too
  // large, is not JSON (nesting too deep included) or is not an object.
  static bool load(const std::string& file, nlohmann::json& out, std::string* error);
  // The same for settings text; `source` names it in the error.
  static bool parse(std::string_view text, const std::string& source, nlohmann::json& out,
                    std::string* error);
  // Applies "KEY=VALUE" overrides: a VALUE that parses as JSON is taken as such, otherwise as
  // text. Dotted keys set nested members. False with `error` for a malformed override.
  static bool applyOverrides(nlohmann::json& settings, const std::vector<std::string>& overrides,
                             std::string* error);
  // False with `error` naming the first setting that does not fit the settings schema (a wrong
  // type or a number out of range).
  static bool check(const nlohmann::json& settings, std::string* error);
  // The app id: the setting "appId", else `fallback` (the app directory's name). It names a
  // directory, so it must be one plain name: not empty, no '/', not "." or "..". Nullopt with
  // `error` naming it otherwise.
  static std::optional<std::string> appId(const nlohmann::json& settings,
                                          const std::string& fallback, std::string* error);
  // The settings as the engine reads them: deviceId → deviceUniqueIdentifier,
  // appVersion → version (app keys win over engine keys of the same meaning).
  static nlohmann::json toEngine(const nlohmann::json& settings);
};
