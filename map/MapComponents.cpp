#include "map/MapComponents.h"

#include "map/MapInfo.h"
#include "map/MapInfo2D.h"
#include "map/PathManager.h"
#include "map/PathTest.h"
#include "map/ScenePos.h"
#include "map/minimap/Minimap.h"
#include "map/minimap/MinimapUI.h"

namespace Map {

void registerComponents() {
  MapInfo::registerType();
  Map2D::MapInfo2D::registerType();
  ScenePos::registerType();
  PathFinder::PathManager::registerType();
  PathFinder::PathTest::registerType();
  XMiniMap::Minimap::registerType();
  XMiniMap::MinimapUI::registerType();
}

}  // namespace Map
