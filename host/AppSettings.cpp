#include "host/AppSettings.h"

#include <fstream>
#include <sstream>

bool AppSettings::load(const std::string& file, nlohmann::json& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot read " + file;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    *error = file + " is not a JSON object";
    return false;
  }
  out = std::move(parsed);
  return true;
}

bool AppSettings::applyOverrides(nlohmann::json& settings,
                                 const std::vector<std::string>& overrides, std::string* error) {
  for (const auto& o : overrides) {
    auto eq = o.find('=');
    if (eq == std::string::npos || eq == 0) {
      *error = "--set takes KEY=VALUE, not '" + o + "'";
      return false;
    }
    std::string key = o.substr(0, eq);
    std::string text = o.substr(eq + 1);
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    nlohmann::json* node = &settings;
    std::size_t start = 0;
    for (;;) {
      auto dot = key.find('.', start);
      std::string part = key.substr(start, dot == std::string::npos ? dot : dot - start);
      if (part.empty()) {
        *error = "--set has an empty name part in '" + key + "'";
        return false;
      }
      if (!node->is_object()) *node = nlohmann::json::object();
      if (dot == std::string::npos) {
        (*node)[part] = value;
        break;
      }
      node = &(*node)[part];
      start = dot + 1;
    }
  }
  return true;
}

nlohmann::json AppSettings::toEngine(const nlohmann::json& settings) {
  nlohmann::json out = settings.is_object() ? settings : nlohmann::json::object();
  if (auto it = out.find("deviceId"); it != out.end()) out["deviceUniqueIdentifier"] = *it;
  if (auto it = out.find("appVersion"); it != out.end()) out["version"] = *it;
  return out;
}
