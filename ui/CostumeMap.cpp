/*
 * Loads costume entries from scene data and answers lookups by sprite name. The reader stored by
 * registerType fills map; the first GetCostumeByName then indexes it into cache_info, and later
 * calls search only that index. Fill map before the first lookup, since entries added afterwards
 * are not indexed.
 */
#include "ui/CostumeMap.h"

#include <stdexcept>

#include "engine/ComponentRegistry.h"

namespace Tarvic {

// Compares the squared length, so tiny offsets count as zero: (0.000001, 0) squares to 1e-12 and
// gives false, (0.001, 0) squares to 1e-6 and gives true.
bool costume_table::nid_update_offset() const {
  const engine::Vector2 d = offset - engine::Vector2(0, 0);
  return !(glm::dot(d, d) < 9.9999994e-11f);
}

std::shared_ptr<costume_table> CostumeMap::GetCostumeByName(const std::string& name) {
  if (!cache_info) {
    cache_info.emplace();
    if (map.empty()) throw std::runtime_error("服装map为空");
    for (const auto& entry : map) {
      // Null entries and entries without a sprite share one key, so a second one is a duplicate
      // and throws.
      const std::string key = entry && entry->sprite ? entry->sprite->name() : std::string();
      if (!cache_info->emplace(key, entry).second)
        throw std::runtime_error("CostumeMap: two costumes named \"" + key + "\"");
    }
  }
  auto it = cache_info->find(name);
  return it == cache_info->end() ? nullptr : it->second;
}

void CostumeMap::registerType() {
  auto b = engine::ComponentRegistry::instance().add<CostumeMap>();
  b.custom(
      "map",
      [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver& r) {
        if (!j.is_array()) return false;
        // Collected locally, so a bad element leaves the component's map as it was.
        std::vector<std::shared_ptr<costume_table>> entries;
        for (const auto& e : j) {
          if (!e.is_object()) return false;
          auto t = std::make_shared<costume_table>();
          if (auto it = e.find("originSize");
              it != e.end() && !engine::field::read(*it, r, t->originSize))
            return false;
          if (auto it = e.find("offset"); it != e.end() && !engine::field::read(*it, r, t->offset))
            return false;
          if (auto it = e.find("sprite"); it != e.end() && !it->is_null()) {
            if (!engine::Sprite::fromField(*it, r, t->sprite)) return false;
          }
          entries.push_back(std::move(t));
        }
        static_cast<CostumeMap&>(c).map = std::move(entries);
        return true;
      },
      "[{\"sprite\": {\"$asset\": NAME} | {...}, \"offset\": [x, y], \"originSize\": true}, ...]");
}

}  // namespace Tarvic
