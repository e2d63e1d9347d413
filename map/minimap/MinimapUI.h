#pragma once

#include <memory>

#include "engine/Values.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "host/OrlSingleton.h"
#include "map/minimap/MapPoint.h"

namespace XMiniMap {

// The minimap's panel: places, shows and hides marker elements, and zooms the panel.
class MinimapUI : public Orl::Singleton<MinimapUI> {
 public:
  // The rectangle that holds every marker element; set by scripts.
  std::weak_ptr<engine::RectTransform> addNodeTrans;
  // The running focus animations; empty once they complete.
  std::shared_ptr<engine::Tween> tweenerPos;
  std::shared_ptr<engine::Tween> tweenerScale;

  void SetAddNodeTrans(std::weak_ptr<engine::RectTransform> rTrans) {
    addNodeTrans = std::move(rTrans);
  }
  void SetPoint(const MapPoint& point);
  // Animates the container over one second so that `AnchorPos` ends at its origin, enlarged
  // `XTimes` times.
  void SetFocus(const engine::Vector3& AnchorPos, float XTimes);
  void FocusOn(const engine::Vector3& mapPos, float zoomX) {
    SetFocus({mapPos.x, mapPos.z, 0}, zoomX);
  }
  void CancleFocus() { SetFocus({0, 0, 0}, 1); }

  static void registerType();
};

}  // namespace XMiniMap
