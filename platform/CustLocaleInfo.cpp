/*
 * Converts between locale JSON text and the two-string record, turning bad syntax or a wrong shape
 * into FormatError.
 */
#include "platform/CustLocaleInfo.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// An empty result stands for absent, null and "" alike, so callers can't tell them apart.
std::string member(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string())
    throw CustLocaleInfo::FormatError(std::string("locale JSON member ") + name +
                                      " is not a string");
  return it->get<std::string>();
}

}  // namespace

CustLocaleInfo CustLocaleInfo::fromJson(std::string_view text) {
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw FormatError(std::string("locale JSON is not valid: ") + e.what());
  }
  if (!parsed.is_object()) throw FormatError("locale JSON is not an object");
  return {member(parsed, "countryCode"), member(parsed, "languageCode")};
}

std::string CustLocaleInfo::toJson() const {
  // Members keep insertion order: CN and zh give {"countryCode":"CN","languageCode":"zh"}.
  nlohmann::ordered_json out;
  out["countryCode"] = countryCode;
  out["languageCode"] = languageCode;
  return out.dump();
}

}  // namespace platform
