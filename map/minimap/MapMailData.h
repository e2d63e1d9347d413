#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Values.h"
#include "map/minimap/FreshState.h"

namespace XMiniMap {

// One marker update from the scripts: where the object it stands for is, and what to do.
struct MapMailData {
  engine::Vector3 worldPos{0, 0, 0};
  engine::Vector3 worldEuler{0, 0, 0};  // degrees
  FreshState state = Create;
  std::weak_ptr<engine::GameObject> renderObj;

  MapMailData() = default;
  MapMailData(std::weak_ptr<engine::GameObject> obj, engine::Vector3 pos, engine::Vector3 rot,
              FreshState s)
      : worldPos(pos), worldEuler(rot), state(s), renderObj(std::move(obj)) {}
};

}  // namespace XMiniMap
