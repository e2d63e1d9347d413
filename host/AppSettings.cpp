/*
 * Reads the app's settings, merges command-line overrides into them, checks their types and
 * derives the app id and the engine's view. Data flows as one JSON object: load reads the text and
 * hands it to parse, and applyOverrides then edits that object in place. The type check is a
 * separate call, so it covers overrides only when it runs after them. Failures come back as a
 * false or empty result with a message in `error`, which must not be null.
 */
#include "host/AppSettings.h"

#include <fstream>
#include <iterator>

#include "engine/AssetBundle.h"
#include "engine/BoundedJson.h"
#include "engine/Settings.h"

namespace {

enum class Type { Text, Texts, Object, PositiveWhole };

struct Expected {
  const char* key;
  Type type;
};

// The settings the host itself reads, with the one type each must have. Stand-in settings
// are checked (and ignored when wrong) by their stand-ins.
constexpr Expected kExpected[] = {
    {"appId", Type::Text},        {"pk", Type::Text},
    {"logDevices", Type::Texts},  {"appVersion", Type::Text},
    {"deviceId", Type::Text},     {"systemLanguage", Type::Text},
    {"privacyUrl", Type::Text},   {"platformTrace", Type::Text},
    {"ads", Type::Object},        {"taptap", Type::Object},
    {"gameCenter", Type::Object}, {engine::AssetBundle::kInflateLimitSetting, Type::PositiveWhole},
};

bool fits(const nlohmann::json& v, Type type) {
  switch (type) {
    case Type::Text:
      return v.is_string();
    case Type::Texts:
      if (!v.is_array()) return false;
      // An empty list passes, since no element breaks the rule.
      for (const auto& e : v)
        if (!e.is_string()) return false;
      return true;
    case Type::Object:
      return v.is_object();
    case Type::PositiveWhole:
      // A number written as 3.0 is held as floating point and does not fit, even though its value
      // is whole.
      return (v.is_number_unsigned() || v.is_number_integer()) && v.get<long long>() > 0;
  }
  return false;
}

const char* typeName(Type type) {
  switch (type) {
    case Type::Text:
      return "a string";
    case Type::Texts:
      return "a list of strings";
    case Type::Object:
      return "an object";
    case Type::PositiveWhole:
      return "a whole number above 0";
  }
  return "";
}

// The value as the error shows it: short, whatever the file holds.
std::string shown(const nlohmann::json& v) {
  // The replace handler keeps dump from throwing on invalid UTF-8, which would hide the error
  // being reported.
  std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Text of 40 bytes stays whole; 41 or more becomes 37 bytes and three dots, 40 again.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace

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
  const engine::Settings view(settings.is_object() ? settings : nlohmann::json::object());
  for (const auto& e : kExpected) {
    if (!view.has(e.key)) continue;
    const nlohmann::json v = view.get(e.key);
    // An absent or null setting passes.
    if (v.is_null() || fits(v, e.type)) continue;
    *error = std::string("the setting \"") + e.key + "\" must be " + typeName(e.type) + ", not " +
             shown(v);
    return false;
  }
  return true;
}

std::optional<std::string> AppSettings::appId(const nlohmann::json& settings,
                                              const std::string& fallback, std::string* error) {
  std::string id = fallback;
  if (auto it = settings.find("appId"); it != settings.end() && !it->is_null()) {
    if (!it->is_string()) {
      *error = "the setting \"appId\" must be a string, not " + shown(*it);
      return std::nullopt;
    }
    id = it->get<std::string>();
  }
  // The fallback must pass this test too. The explicit length 3 keeps the NUL in the set of
  // refused characters, where a plain literal would end before it.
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
