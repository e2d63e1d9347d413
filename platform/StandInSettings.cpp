#include "platform/StandInSettings.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/Log.h"

namespace platform {

StandInSettings::StandInSettings(const nlohmann::json& settings, std::string owner)
    : settings_(settings.is_object() ? settings : nlohmann::json::object()),
      owner_(std::move(owner)) {
  // Null counts as no settings and stays silent; a list or a number, say, is logged. Both end up
  // as an empty object.
  if (!settings.is_object() && !settings.is_null())
    engine::Log::warning(owner_ + ": settings are not an object, defaults used");
}

void StandInSettings::bad(const char* key, const char* wanted) const {
  engine::Log::warning(owner_ + ": setting " + key + " is not " + wanted + ", ignored");
}

void StandInSettings::read(const char* key, std::string& out) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else if (it->is_number_unsigned())
    out = std::to_string(it->get<unsigned long long>());
  else if (it->is_number_integer())
    out = std::to_string(it->get<long long>());
  else
    bad(key, "a string or a whole number");
}

void StandInSettings::readText(const char* key, std::string& out) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return;
  // Unlike read(), this refuses numbers: 123 is logged and the default stays.
  if (it->is_string())
    out = it->get<std::string>();
  else
    bad(key, "a string");
}

void StandInSettings::read(const char* key, bool& out) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return;
  // No conversion is tried, so 1 and "true" are both refused.
  if (it->is_boolean())
    out = it->get<bool>();
  else
    bad(key, "true or false");
}

void StandInSettings::read(const char* key, std::int32_t& out) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return;
  std::int32_t v = 0;
  bool ok = false;
  if (it->is_number_integer()) {
    ok = it->get<long long>() >= INT32_MIN && it->get<long long>() <= INT32_MAX;
    // An unsigned value above INT64_MAX reads as negative through long long.
    if (it->is_number_unsigned()) ok = it->get<unsigned long long>() <= INT32_MAX;
    if (ok) v = static_cast<std::int32_t>(it->get<long long>());
  } else if (it->is_string()) {
    // A code written as text ("40002"): the whole text must be the number.
    const auto& text = it->get_ref<const std::string&>();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    ok = !text.empty() && ec == std::errc() && ptr == end;
  }
  if (ok)
    out = v;
  else
    bad(key, "a 32-bit whole number");
}

void StandInSettings::read(const engine::SettingKey& key, std::chrono::milliseconds& out) const {
  const std::string member(key.member());
  auto it = settings_.find(member);
  if (it == settings_.end()) return;
  if (key.type == engine::SettingType::Whole && !it->is_null() && key.fits(*it))
    out = std::chrono::milliseconds(it->get<long long>());
  else
    bad(member.c_str(),
        ("a whole number of milliseconds from " + std::to_string(static_cast<long long>(key.low)) +
         " to " + std::to_string(static_cast<long long>(key.high)))
            .c_str());
}

void StandInSettings::read(const char* key, std::int64_t& out) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return;
  // 2^63 exactly: every double below it (and at or above its negation) fits.
  constexpr double kLimit = 9223372036854775808.0;
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX) {
    bad(key, "a whole number of 64 bits");
  } else if (it->is_number_integer()) {
    out = it->get<std::int64_t>();
  } else if (it->is_number_float() && std::isfinite(it->get<double>()) &&
             it->get<double>() > -kLimit && it->get<double>() < kLimit) {
    out = static_cast<std::int64_t>(it->get<double>());
  } else {
    bad(key, "a whole number of 64 bits");
  }
}

void StandInSettings::read(const char* key, double& out) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return;
  if (it->is_number() && std::isfinite(it->get<double>()))
    out = it->get<double>();
  else
    bad(key, "a number");
}

std::vector<nlohmann::json> StandInSettings::objects(const char* key) const {
  std::vector<nlohmann::json> out;
  auto it = settings_.find(key);
  if (it == settings_.end()) return out;
  if (!it->is_array()) {
    bad(key, "a list");
    return out;
  }
  for (const auto& e : *it) {
    if (e.is_object())
      out.push_back(e);
    else
      engine::Log::warning(owner_ + ": an entry of setting " + key + " is not an object, ignored");
  }
  return out;
}

void StandInSettings::read(const char* key, std::vector<std::string>& out) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return;
  if (!it->is_array()) {
    bad(key, "a list of strings");
    return;
  }
  // Collected aside so that one bad element rejects the whole list: ["a", 3] keeps the default,
  // not ["a"]. An empty list is valid and replaces the default.
  std::vector<std::string> got;
  for (const auto& e : *it) {
    if (!e.is_string()) {
      bad(key, "a list of strings");
      return;
    }
    got.push_back(e.get<std::string>());
  }
  out = std::move(got);
}

StandInSettings StandInSettings::child(const char* key) const {
  auto it = settings_.find(key);
  if (it == settings_.end()) return StandInSettings(nlohmann::json::object(), owner_);
  // Owner "x" and key "y" give "x.y", so warnings show the nesting. A value that isn't an object
  // reads as an empty one.
  return StandInSettings(*it, owner_ + "." + key);
}

}  // namespace platform
