/*
 * Judges JSON values against declared setting keys and puts keys, defaults and values into words.
 * Both questions about a key, whether a value fits and what it should have been, come down to a
 * switch over the key's type, so a new type needs a case in fitsOne() and in wantedOne(). The
 * public methods add what lies outside one value: null, lists of steps and the default's own
 * wording. Nothing here changes a key or keeps state.
 */
#include "engine/SettingKey.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Below 9e15 a double holds whole numbers exactly and the cast cannot overflow, so 20 prints as
// "20". Other values get six decimals with the zeros trimmed: 0.25 goes from "0.250000" to "0.25",
// and 0.0000001 from "0.000000" to "0".
std::string number(double v) {
  if (std::fabs(v) < 9e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Unsigned is tested first because is_number_integer() is true for it too, and reading a huge one
// as signed would turn it negative. A float is refused even when it is whole, such as 3.0.
bool whole(const nlohmann::json& v, double low, double high) {
  if (v.is_number_unsigned()) {
    const double d = static_cast<double>(v.get<std::uint64_t>());
    return d >= low && d <= high;
  }
  if (v.is_number_integer()) {
    const double d = static_cast<double>(v.get<std::int64_t>());
    return d >= low && d <= high;
  }
  return false;
}

bool fitsOne(const SettingKey& key, const nlohmann::json& v) {
  switch (key.type) {
    case SettingType::Text:
      return v.is_string();
    case SettingType::Flag:
      return v.is_boolean();
    case SettingType::Whole:
      return whole(v, key.low, key.high);
    case SettingType::Number:
      // Both ends count, so a key that leaves low and high at 0 accepts only 0.
      return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= key.low &&
             v.get<double>() <= key.high;
    case SettingType::Code:
      return v.is_string() || v.is_number_integer();
    case SettingType::Code32: {
      if (whole(v, INT32_MIN, INT32_MAX)) return true;
      if (!v.is_string()) return false;
      const auto& text = v.get_ref<const std::string&>();
      std::int32_t n = 0;
      const char* end = text.data() + text.size();
      auto [ptr, ec] = std::from_chars(text.data(), end, n);
      // The whole text must be used up: "-5" fits, while "12x" stops early, "2147483648" is out of
      // range and "+5" is not accepted by from_chars.
      return !text.empty() && ec == std::errc() && ptr == end;
    }
    case SettingType::Texts:
      if (!v.is_array()) return false;
      for (const auto& e : v)
        if (!e.is_string()) return false;
      return true;
    case SettingType::List:
      return v.is_array();
    case SettingType::Object:
      return v.is_object();
    case SettingType::Table:
      return v.is_array() || v.is_object();
  }
  return false;
}

std::string wantedOne(const SettingKey& key) {
  switch (key.type) {
    case SettingType::Text:
      return "a string";
    case SettingType::Flag:
      return "true or false";
    case SettingType::Whole:
      return "a whole number from " + number(key.low) + " to " + number(key.high);
    case SettingType::Number:
      return "a number from " + number(key.low) + " to " + number(key.high);
    case SettingType::Code:
      return "a string or a whole number";
    case SettingType::Code32:
      return "a 32-bit whole number or its text";
    case SettingType::Texts:
      return "a list of strings";
    case SettingType::List:
      return "a list";
    case SettingType::Object:
      return "an object";
    case SettingType::Table:
      return "a list or an object";
  }
  return "";
}

}  // namespace

std::string SettingKey::wanted() const {
  if (!steps) return wantedOne(*this);
  return wantedOne(*this) + ", or a non-empty list of them";
}

std::string SettingKey::shownFallback() const {
  // Given words win over the number, so a flag's fallback is shown only when shownDefault is
  // empty.
  if (type == SettingType::Flag && shownDefault.empty()) return fallback != 0 ? "true" : "false";
  if (!shownDefault.empty() || (type != SettingType::Whole && type != SettingType::Number))
    return std::string(shownDefault);
  return number(fallback);
}

bool SettingKey::fits(const nlohmann::json& v) const {
  if (v.is_null()) return true;
  // Each step is judged alone, and a null among them does not fit, because null passes only as the
  // whole value.
  if (steps && v.is_array()) {
    if (v.empty()) return false;
    for (const auto& e : v)
      if (!fitsOne(*this, e)) return false;
    return true;
  }
  return fitsOne(*this, v);
}

// "taptap.anti[].code" gives "code", and a name without separators comes back whole. The view
// points into the characters of name.
std::string_view SettingKey::member() const {
  const auto cut = name.find_last_of(".]");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string shownValue(const nlohmann::json& v) {
  // With the replace handler, invalid UTF-8 is substituted; the default handler would throw.
  std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace engine
