#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"
#include "engine/render/Sprite.h"

namespace Tarvic {

// One costume: a sprite and the offset it is shown at.
class costume_table {
 public:
  bool originSize = true;
  std::shared_ptr<engine::Sprite> sprite;
  engine::Vector2 offset{0, 0};

  // The offset is not (0, 0).
  bool nid_update_offset() const;
};

// Costume entries found by their sprite's name.
class CostumeMap : public engine::ComponentOf<CostumeMap> {
 public:
  std::vector<std::shared_ptr<costume_table>> map;
  std::optional<std::map<std::string, std::shared_ptr<costume_table>>> cache_info;

  // The entry whose sprite is called `name`, or null. The first call builds the cache and
  // throws when the map is empty ("服装map为空") or two sprites share a name.
  std::shared_ptr<costume_table> GetCostumeByName(const std::string& name);

  static void registerType();
};

}  // namespace Tarvic
