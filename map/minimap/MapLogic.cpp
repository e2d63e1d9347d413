/*
 * Keeps one record per marker object and applies script updates to it. UpdatePoint only changes
 * records, and RemoveDeleted later drops those marked Delete, so a caller can still hide their
 * objects in between. After Delete both pointers are null and the other methods do nothing.
 */
#include "map/minimap/MapLogic.h"

#include "engine/Log.h"

namespace XMiniMap {

MapLogic::MapLogic(float Ratio, const engine::Vector3& Offset, const engine::Vector3& MapRot)
    : mapData(std::make_shared<Map>()),
      pointsData(std::make_shared<std::vector<std::shared_ptr<MapPoint>>>()) {
  mapData->ratio_coordinate = Ratio;
  mapData->MapCenter = Offset;
  mapData->mapRotEuler = MapRot;
}

std::shared_ptr<MapPoint> MapLogic::find(const std::weak_ptr<engine::GameObject>& obj) const {
  if (!pointsData) return nullptr;
  auto target = obj.lock();
  for (const auto& p : *pointsData)
    if (p->renderObj.lock() == target) return p;
  return nullptr;
}

void MapLogic::UpdatePoint(const MapMailData& mail) {
  if (!mapData || !pointsData) return;
  auto existing = find(mail.renderObj);
  switch (mail.state) {
    case Create: {
      // A record marked Delete still counts as existing until RemoveDeleted runs, so a Create for
      // its object before then is refused.
      if (existing) {
        auto obj = mail.renderObj.lock();
        engine::Log::error("地图点对象：" + (obj ? obj->name() : std::string("null")) + "已经存在");
        return;
      }
      auto p = std::make_shared<MapPoint>();
      p->renderObj = mail.renderObj;
      p->setParams(mail.worldPos, mapData->PosTransform(mail.worldPos), mail.worldEuler, Create);
      pointsData->push_back(std::move(p));
      return;
    }
    case Update:
    case Visible:
      if (existing)
        existing->setParams(mail.worldPos, mapData->PosTransform(mail.worldPos), mail.worldEuler,
                            mail.state);
      return;
    case InVisible:
    // The position is left as it was; the record stays in the list so that the panel can read the
    // new state.
    case FreshState::Delete:
      if (existing) existing->setParams(mail.state);
      return;
  }
}

void MapLogic::RemoveDeleted() {
  if (!pointsData) return;
  // Running backwards keeps the remaining indexes valid: erasing 2 moves only 3 and up, which are
  // already done.
  for (std::size_t i = pointsData->size(); i-- > 0;) {
    if ((*pointsData)[i]->lastState != FreshState::Delete) continue;
    (*pointsData)[i]->Delete();
    pointsData->erase(pointsData->begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void MapLogic::Delete() {
  mapData.reset();
  if (pointsData) {
    for (std::size_t i = pointsData->size(); i-- > 0;) (*pointsData)[i]->Delete();
    pointsData->clear();
  }
  pointsData.reset();
}

}  // namespace XMiniMap
