// Feeds arbitrary bytes to the settings reader: as a settings file, or as "--set" overrides
// (one a line) applied to an empty file. Nothing may escape; settings it accepts are an
// object that checks, names an app id or says why not, converts for the engine, and whose
// unknown keys are each named.
//
// Input: byte 0 picks the reader (even: settings text, odd: overrides), the rest is the data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/AppSettings.h"
#include "host/SettingKeys.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  nlohmann::json settings;
  std::string error;
  if ((data[0] & 1) == 0) {
    if (!AppSettings::parse(body, "fuzz.json", settings, &error)) {
      check(!error.empty());
      return 0;
    }
  } else {
    std::vector<std::string> overrides;
    std::size_t start = 0;
    while (start <= body.size()) {
      const auto nl = body.find('\n', start);
      overrides.push_back(body.substr(start, nl == std::string::npos ? nl : nl - start));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    settings = nlohmann::json::object();
    if (!AppSettings::applyOverrides(settings, overrides, &error)) {
      check(!error.empty());
      return 0;
    }
  }
  check(settings.is_object());
  error.clear();
  if (!AppSettings::check(settings, &error)) check(!error.empty());
  error.clear();
  if (auto id = AppSettings::appId(settings, "app", &error)) {
    check(!id->empty() && id->find('/') == std::string::npos && *id != "..");
  } else {
    check(!error.empty());
  }
  for (const auto& unknown : SettingKeys::unknown(settings))
    check(!unknown.key.empty() || settings.contains(""));
  const auto engineSettings = AppSettings::toEngine(settings);
  check(engineSettings.is_object());
  (void)engineSettings.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
