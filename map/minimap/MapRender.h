#pragma once

#include "map/minimap/FreshState.h"

namespace XMiniMap {

// How the markers of a minimap are shown.
class MapRender {
 public:
  explicit MapRender(RenderMode m) : mode(m) {}
  RenderMode mode = RenderMode::UI;
};

}  // namespace XMiniMap
