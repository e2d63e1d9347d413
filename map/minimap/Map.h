#pragma once

#include "engine/Values.h"

namespace XMiniMap {

// The projection from world positions to panel coordinates: one rotation, one centre, one scale.
class Map {
 public:
  engine::Vector3 MapCenter{0, 0, 0};
  float ratio_coordinate = 0;  // panel units per world unit; 0: neither centred nor scaled
  engine::Vector3 mapRotEuler{0, 0, 0};  // degrees

  // The panel uses the result's x and z.
  engine::Vector3 PosTransform(const engine::Vector3& worldPos) const;
};

}  // namespace XMiniMap
