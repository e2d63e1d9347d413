/*
 * Reads typed values out of one JSON tree and merges two such trees. Each reader asks lookup() for
 * a pointer to the stored value, checks its type, then converts it or falls back. Readers that
 * take a name use the caller's fallback, while those that take a SettingKey use the key's default
 * and, for numbers, its range. Reading changes nothing, and a root that is not an object makes
 * every lookup miss.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

// The result points into root_, so nothing is copied. A member holding null is still found: has()
// is true for it, while the typed readers fall back.
const nlohmann::json* Settings::lookup(std::string_view key) const {
  if (!root_.is_object()) return nullptr;
  // A member whose name itself has dots wins over the nested walk.
  if (auto it = root_.find(std::string(key)); it != root_.end()) return &*it;
  const nlohmann::json* node = &root_;
  // "http.timeout" steps to "http", then to "timeout" inside it. Lists are not walked, and dotted
  // member names are matched only at the root.
  while (!key.empty()) {
    const auto dot = key.find('.');
    const std::string part(key.substr(0, dot));
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
  }
  return node;
}

std::string Settings::getString(std::string_view key, std::string fallback) const {
  const auto* v = lookup(key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

// Floats lose their fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
long long Settings::getInt(std::string_view key, long long fallback) const {
  const auto* v = lookup(key);
  if (v && v->is_number_integer()) return v->get<long long>();
  // A number beyond the range of long long has no whole value (converting it is undefined).
  if (v && v->is_number_float() && std::fabs(v->get<double>()) < 9.2e18)
    return static_cast<long long>(v->get<double>());
  return fallback;
}

double Settings::getDouble(std::string_view key, double fallback) const {
  const auto* v = lookup(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
  const auto* v = lookup(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::vector<std::string> Settings::getStringArray(std::string_view key) const {
  std::vector<std::string> out;
  const auto* v = lookup(key);
  if (!v || !v->is_array()) return out;
  for (const auto& e : *v)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

std::string Settings::text(const SettingKey& key) const {
  const auto* v = lookup(key.name);
  if (v && v->is_string()) return v->get<std::string>();
  // The unsigned test must come before the integer one, which also accepts unsigned values:
  // 18446744073709551615 read as signed would print as -1.
  if (v && key.type != SettingType::Text && v->is_number_unsigned())
    return std::to_string(v->get<unsigned long long>());
  if (v && key.type != SettingType::Text && v->is_number_integer())
    return std::to_string(v->get<long long>());
  return std::string(key.shownDefault);
}

bool Settings::flag(const SettingKey& key) const {
  const auto* v = lookup(key.name);
  return v && v->is_boolean() ? v->get<bool>() : key.fallback != 0;
}

// Accepts floats although fits() refuses them for a Whole key: with a range of 1 to 10, 2.9 gives
// 2, 0.5 gives 1 and 10.7 gives 10. The default is returned as declared, without clamping.
long long Settings::whole(const SettingKey& key) const {
  const auto low = static_cast<long long>(key.low);
  const auto high = static_cast<long long>(key.high);
  const auto* v = lookup(key.name);
  // Such a value does not fit long long, so it is taken as above the range before the signed read
  // below.
  if (v && v->is_number_unsigned() &&
      v->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
    return high;
  if (v && v->is_number_integer()) return std::clamp(v->get<long long>(), low, high);
  // A number beyond the range of long long has no whole value: it is ignored, not clamped.
  if (v && v->is_number_float() && std::fabs(v->get<double>()) < 9.2e18)
    return static_cast<long long>(std::clamp(v->get<double>(), key.low, key.high));
  return static_cast<long long>(key.fallback);
}

double Settings::number(const SettingKey& key) const {
  const auto* v = lookup(key.name);
  // NaN has to be caught here, since std::clamp would hand it back unchanged.
  if (v && v->is_number() && std::isfinite(v->get<double>()))
    return std::clamp(v->get<double>(), key.low, key.high);
  return key.fallback;
}

// Returns a copy. A missing key and a stored null look the same here; has() tells them apart.
nlohmann::json Settings::get(std::string_view key) const {
  const auto* v = lookup(key);
  return v ? *v : nlohmann::json();
}

namespace {

// An absent member is created as null by base[k] and then simply assigned. Merging {"a":{"y":3}}
// into {"a":{"x":1,"y":2}} gives {"a":{"x":1,"y":3}}. Lists are replaced whole, and a null
// override stores null rather than removing the member.
void mergeInto(nlohmann::json& base, const nlohmann::json& overrides) {
  for (const auto& [k, v] : overrides.items()) {
    nlohmann::json& slot = base[k];
    if (slot.is_object() && v.is_object())
      mergeInto(slot, v);
    else
      slot = v;
  }
}

}  // namespace

nlohmann::json Settings::merge(nlohmann::json base, const nlohmann::json& overrides) {
  // Unless both are objects the overrides win entirely, even when they are null.
  if (!base.is_object() || !overrides.is_object()) return overrides;
  mergeInto(base, overrides);
  return base;
}

}  // namespace engine
