#include "map/LayoutReader.h"

#include "engine/JsonUtility.h"
#include "map/MapError.h"

LayoutReader::LayoutReader(std::string_view text) {
  auto parsed = engine::JsonUtility::parse(text);
  if (!parsed) MapError::raise(MapError::Kind::Json, "map layout: not JSON: " + parsed.error);
  if (!parsed.value->is_object())
    MapError::raise(MapError::Kind::Json, "map layout: the top level is not a JSON object");
  root_ = std::move(*parsed.value);
}

namespace {

// The member's value, or null when absent.
const nlohmann::json* memberOf(const nlohmann::json& root, const char* member) {
  const auto& members = root.get_ref<const nlohmann::json::object_t&>();
  auto it = members.find(member);
  return it == members.end() || it->second.is_null() ? nullptr : &it->second;
}

}  // namespace

std::string LayoutReader::text(const char* member) const {
  const nlohmann::json* it = memberOf(root_, member);
  if (!it) return {};
  if (!it->is_string())
    MapError::raise(MapError::Kind::Json,
                    std::string("map layout: member ") + member + " is not a string");
  return it->get<std::string>();
}

std::vector<std::string> LayoutReader::texts(const char* member) const {
  std::vector<std::string> out;
  const nlohmann::json* it = memberOf(root_, member);
  if (!it) return out;
  if (!it->is_array())
    MapError::raise(MapError::Kind::Json,
                    std::string("map layout: member ") + member + " is not an array of strings");
  const auto& items = it->get_ref<const nlohmann::json::array_t&>();
  out.reserve(items.size());
  for (const auto& item : items) {
    if (!item.is_string())
      MapError::raise(MapError::Kind::Json,
                      std::string("map layout: member ") + member + " is not an array of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}
