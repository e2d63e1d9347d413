#pragma once

#include <memory>
#include <vector>

#include "map/minimap/Map.h"
#include "map/minimap/MapMailData.h"
#include "map/minimap/MapPoint.h"

namespace XMiniMap {

// The projection and the marker records, in creation order.
class MapLogic {
 public:
  std::shared_ptr<Map> mapData;
  std::shared_ptr<std::vector<std::shared_ptr<MapPoint>>> pointsData;

  MapLogic(float Ratio, const engine::Vector3& Offset, const engine::Vector3& MapRot);

  void UpdatePoint(const MapMailData& mail);
  // Drops the records whose last state is Delete, last first, clearing their objects.
  void RemoveDeleted();
  // Forgets the projection and every record.
  void Delete();

 private:
  std::shared_ptr<MapPoint> find(const std::weak_ptr<engine::GameObject>& obj) const;
};

}  // namespace XMiniMap
