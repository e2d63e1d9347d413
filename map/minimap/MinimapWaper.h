/*
 * Static entry points that hold no state of their own. SetParams belongs before the first Fresh or
 * FocusOn, since the projection takes its centre and rotation when first used.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/Values.h"
#include "engine/ui/RectTransform.h"
#include "map/minimap/MapMailData.h"

// The minimap's functions for scripts.
class MinimapWaper {
 public:
  static void SetParams(const engine::Vector3& MapCenter, float Scale_WorldToMap,
                        const engine::Vector3& UIRotEuler);
  static void Fresh(const std::vector<XMiniMap::MapMailData>& datas);
  static void FocusOn(const engine::Vector3& pos, float times);
  static void CancleFocus();
  static void Dispose();
  static void SetMinimapUIRect(std::weak_ptr<engine::RectTransform> rTran);
};
