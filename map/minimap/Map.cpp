/*
 * Turns world positions into panel positions by rotating, centring and scaling: with ratio 2,
 * centre x 10 and no rotation, x 13 gives 6.
 */
#include "map/minimap/Map.h"

namespace XMiniMap {

engine::Vector3 Map::PosTransform(const engine::Vector3& worldPos) const {
  const engine::Quaternion r = engine::rotation::euler(mapRotEuler);
  const engine::Vector3 v = r * worldPos;
  if (ratio_coordinate == 0) return v;
  return ratio_coordinate * (v - r * MapCenter);
}

}  // namespace XMiniMap
