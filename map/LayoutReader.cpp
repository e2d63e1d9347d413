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

std::string LayoutReader::text(const char* member) const {
  auto it = root_.find(member);
  if (it == root_.end() || it->is_null()) return {};
  if (!it->is_string())
    MapError::raise(MapError::Kind::Json,
                    std::string("map layout: member ") + member + " is not a string");
  return it->get<std::string>();
}

std::vector<std::string> LayoutReader::texts(const char* member) const {
  std::vector<std::string> out;
  auto it = root_.find(member);
  if (it == root_.end() || it->is_null()) return out;
  if (!it->is_array())
    MapError::raise(MapError::Kind::Json,
                    std::string("map layout: member ") + member + " is not an array of strings");
  out.reserve(it->size());
  for (const auto& item : *it) {
    if (!item.is_string())
      MapError::raise(MapError::Kind::Json,
                      std::string("map layout: member ") + member + " is not an array of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}
