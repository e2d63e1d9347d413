#pragma once

#include "script/Runtime.h"

// Publishes grid maps and path finding to scripts: MapInfo, Map2D.MapInfo2D, the cell type
// constants MapGridType and Map2D.MapGridType2D, PathFinder.PathManager and the path finders
// it hands out. The two maps and the manager are components (go:AddComponent(MapInfo)).
// Needs the engine's value types (Engine.Vector2, Engine.Vector3, Engine.Color) published.
void publishMap(script::Runtime& rt);
