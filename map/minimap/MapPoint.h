/*
 * A plain record that holds a marker's last update in world and panel coordinates, for the panel
 * to read.
 */
#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Values.h"
#include "map/minimap/FreshState.h"

namespace XMiniMap {

// The host's record of one marker, identified by its scene object.
class MapPoint {
 public:
  engine::Vector3 worldPos{0, 0, 0};
  engine::Vector3 worldRot{0, 0, 0};
  // worldPos projected by Map::PosTransform; the panel uses x and z.
  engine::Vector3 convertPos{0, 0, 0};
  FreshState lastState = Create;
  std::weak_ptr<engine::GameObject> renderObj;

  void Delete() { renderObj.reset(); }
  void setParams(const engine::Vector3& wPos, const engine::Vector3& cPos,
                 const engine::Vector3& wRot, FreshState setState) {
    worldPos = wPos;
    convertPos = cPos;
    worldRot = wRot;
    lastState = setState;
  }
  // Changes only the state, so hiding keeps the last position.
  void setParams(FreshState setState) { lastState = setState; }
};

}  // namespace XMiniMap
