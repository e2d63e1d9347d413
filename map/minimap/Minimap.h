#pragma once

#include <memory>
#include <vector>

#include "engine/Values.h"
#include "host/OrlSingleton.h"
#include "map/minimap/MapLogic.h"
#include "map/minimap/MapMailData.h"
#include "map/minimap/MapRender.h"

namespace XMiniMap {

// The scene's minimap: projection settings, and the marker records made from script updates.
class Minimap : public Orl::Singleton<Minimap> {
 public:
  engine::Vector3 MapOffset{0, 0, 0};
  float ScaleBar = 0;
  RenderMode Mode = RenderMode::UI;
  engine::Vector3 MapRotEuler{0, 0, 0};
  std::shared_ptr<MapLogic> __logic;
  std::shared_ptr<MapRender> __render;

  // Made on first use from the settings of that moment.
  MapLogic& logic();
  MapRender& render();

  // Applies one refresh of marker updates (an empty list: an error line, nothing changes).
  void Fresh(const std::vector<MapMailData>& datas);
  // Forgets every record and the logic and render objects, and destroys this object.
  void Dispose();

  static void registerType();
};

}  // namespace XMiniMap
