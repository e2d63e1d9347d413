#include "host/AppSettings.h"

#include <fstream>
#include <iterator>

#include "engine/BoundedJson.h"
#include "host/SettingKeys.h"

bool AppSettings::load(const std::string& file, nlohmann::json& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot read " + file;
    return false;
  }
  std::string text;
  char buf[65536];
  // The last read usually comes up short and sets the fail state, so gcount decides whether its
  // bytes still count. A file of 70000 bytes arrives as 65536 and then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
      *error = file + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
      return false;
    }
  }
  if (in.bad()) {
    *error = "cannot read " + file;
    return false;
  }
  return parse(text, file, out, error);
}

bool AppSettings::parse(std::string_view text, const std::string& source, nlohmann::json& out,
                        std::string* error) {
  std::string why;
  auto parsed = engine::BoundedJson::parse(text, &why);
  if (parsed.is_discarded()) {
    *error = source + " is not a JSON object: " + why;
    return false;
  }
  if (!parsed.is_object()) {
    *error = source + " is not a JSON object";
    return false;
  }
  // `out` is assigned only here, so a failed parse leaves the caller's value untouched.
  out = std::move(parsed);
  return true;
}

bool AppSettings::applyOverrides(nlohmann::json& settings,
                                 const std::vector<std::string>& overrides, std::string* error) {
  for (const auto& o : overrides) {
    // The first '=' splits the override, so the value may contain more of them: a=b=c sets a to
    // "b=c". Overrides applied before a malformed one stay in `settings`.
    auto eq = o.find('=');
    if (eq == std::string::npos || eq == 0) {
      *error = "--set takes KEY=VALUE, not '" + o + "'";
      return false;
    }
    std::string key = o.substr(0, eq);
    std::string text = o.substr(eq + 1);
    std::string why;
    // JSON wins over text, so appVersion=1.2 stores a number, which check() refuses; a string that
    // looks like a number needs its JSON quotes.
    auto value = engine::BoundedJson::parse(text, &why);
    if (value.is_discarded()) {
      // Text that merely is not JSON is taken as a string; JSON nested too deep is refused.
      if (why != engine::BoundedJson::tooDeep()) {
        value = text;
      } else {
        *error = "--set " + key + ": the value is " + why;
        return false;
      }
    }
    nlohmann::json* node = &settings;
    std::size_t start = 0;
    std::size_t parts = 0;
    for (;;) {
      auto dot = key.find('.', start);
      std::string part = key.substr(start, dot == std::string::npos ? dot : dot - start);
      if (part.empty()) {
        *error = "--set has an empty name part in '" + key + "'";
        return false;
      }
      // The name's depth is limited like that of parsed JSON, as each part adds one level of
      // nesting.
      if (++parts > engine::BoundedJson::kMaxDepth) {
        *error =
            "--set " + key.substr(0, 40) + "...: the name is " + engine::BoundedJson::tooDeep();
        return false;
      }
      // A value in the way of a dotted name is replaced by an object: with a set to 5, the
      // override a.b=1 leaves a as {"b": 1}.
      if (!node->is_object()) *node = nlohmann::json::object();
      if (dot == std::string::npos) {
        (*node)[part] = std::move(value);
        break;
      }
      node = &(*node)[part];
      start = dot + 1;
    }
  }
  return true;
}

bool AppSettings::check(const nlohmann::json& settings, std::string* error) {
  auto fault = SettingKeys::check(settings.is_object() ? settings : nlohmann::json::object());
  if (!fault) return true;
  *error = std::move(*fault);
  return false;
}

std::optional<std::string> AppSettings::appId(const nlohmann::json& settings,
                                              const std::string& fallback, std::string* error) {
  std::string id = fallback;
  if (auto it = settings.find("appId"); it != settings.end() && !it->is_null()) {
    if (!it->is_string()) {
      *error = "the setting \"appId\" must be a string, not " + engine::shownValue(*it);
      return std::nullopt;
    }
    id = it->get<std::string>();
  }
  const bool plain = !id.empty() && id != "." && id != ".." &&
                     id.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
  if (!plain) {
    *error = "the setting \"appId\" must be one plain name (no '/', not '.' or '..'), not \"" +
             id.substr(0, 40) + "\"";
    return std::nullopt;
  }
  return id;
}

nlohmann::json AppSettings::toEngine(const nlohmann::json& settings) {
  nlohmann::json out = settings.is_object() ? settings : nlohmann::json::object();
  if (auto it = out.find("deviceId"); it != out.end()) out["deviceUniqueIdentifier"] = *it;
  if (auto it = out.find("appVersion"); it != out.end()) out["version"] = *it;
  return out;
}
