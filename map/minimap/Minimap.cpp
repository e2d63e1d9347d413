/*
 * Turns batches of script updates into marker records and shows them on the panel in UI mode. Each
 * refresh redraws every record, not just those in the batch.
 */
#include "map/minimap/Minimap.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "map/minimap/MinimapUI.h"

namespace XMiniMap {

MapLogic& Minimap::logic() {
  if (!__logic) __logic = std::make_shared<MapLogic>(ScaleBar, MapOffset, MapRotEuler);
  return *__logic;
}

MapRender& Minimap::render() {
  if (!__render) __render = std::make_shared<MapRender>(Mode);
  return *__render;
}

void Minimap::Fresh(const std::vector<MapMailData>& datas) {
  if (datas.empty()) {
    engine::Log::error("需要更新的地图数据为空");
    return;
  }
  MapLogic& l = logic();
  // Later ScaleBar changes reach the projection here; the centre and rotation stay as they were
  // when the logic was made.
  if (l.mapData) l.mapData->ratio_coordinate = ScaleBar;
  for (const auto& mail : datas) l.UpdatePoint(mail);
  if (render().mode == RenderMode::UI && l.pointsData) {
    auto ui = MinimapUI::Instance();
    const auto points = *l.pointsData;
    for (const auto& p : points) ui->SetPoint(*p);
  }
  // Must follow the panel pass: removal clears renderObj, without which SetPoint could not
  // deactivate a deleted marker's object.
  l.RemoveDeleted();
}

void Minimap::Dispose() {
  if (__logic) __logic->Delete();
  __logic.reset();
  __render.reset();
  if (gameObject()) engine::destroy(gameObject()->shared());
}

void Minimap::registerType() {
  engine::ComponentRegistry::instance()
      .add<Minimap>()
      .field("MapOffset", &Minimap::MapOffset)
      .field("ScaleBar", &Minimap::ScaleBar)
      .field("MapRotEuler", &Minimap::MapRotEuler)
      .setter<int>("Mode", [](Minimap& m, int v) { m.Mode = static_cast<RenderMode>(v); });
}

}  // namespace XMiniMap
