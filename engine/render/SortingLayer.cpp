/*
 * Builds the sorting layer list from the settings and answers lookups by name, id and position.
 * Each lookup rebuilds the list, so it follows the current settings, and the first matching entry
 * wins when names or ids repeat. List order is drawing order, which is separate from the ids.
 */
#include "engine/render/SortingLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/EngineSettingKeys.h"

namespace engine {

std::vector<SortingLayer::Entry> SortingLayer::layers() {
  std::vector<Entry> out;
  const nlohmann::json list = Application::settings().get(keys::kSortingLayers.name);
  if (list.is_array()) {
    int next = 1;  // 0 is Default's
    for (const auto& e : list) {
      std::string name;
      if (e.is_string()) {
        name = e.get<std::string>();
      } else if (e.is_object() && e.contains("name") && e["name"].is_string()) {
        name = e["name"].get<std::string>();
      } else {
        // A malformed entry is dropped without using up a number.
        continue;
      }
      int id = name == "Default" ? 0 : next;
      if (e.is_object() && e.contains("id") && e["id"].is_number_integer() && name != "Default")
        id = e["id"].get<int>();
      out.push_back({name, id});
      // Numbering continues after the highest id so far: "Back", {"name": "UI", "id": 5}, "Top"
      // get 1, 5 and 6.
      if (id >= next) next = id + 1;
    }
  }
  bool hasDefault = false;
  for (const auto& e : out) hasDefault = hasDefault || e.name == "Default";
  // A listed Default keeps its place, so layers before it draw earlier; otherwise it goes in
  // front.
  if (hasDefault) return out;
  std::vector<Entry> all;
  all.reserve(out.size() + 1);
  all.push_back({std::string("Default"), 0});
  for (auto& e : out) all.push_back(std::move(e));
  return all;
}

int SortingLayer::nameToID(std::string_view name) {
  for (const auto& e : layers())
    if (e.name == name) return e.id;
  return 0;
}

std::string SortingLayer::idToName(int id) {
  for (const auto& e : layers())
    if (e.id == id) return e.name;
  return {};
}

int SortingLayer::getLayerValueFromID(int id) {
  const auto all = layers();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].id == id) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
