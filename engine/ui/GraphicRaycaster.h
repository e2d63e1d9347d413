#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/CanvasGraphicList.h"
#include "engine/ui/EventData.h"

namespace engine {

// Finds the graphics of its canvas under a screen point: those that are raycast targets, whose
// rectangle contains the point, below canvas groups that block raycasts, and that accept the
// point (the graphic's own test and every raycast filter on its object). Goes through the
// canvas's flat list in drawing order, so later siblings are in front. A canvas nested below
// with its own raycaster is left to that one.
class GraphicRaycaster : public ComponentOf<GraphicRaycaster> {
 public:
  // Appends the hits at `screenPoint`, front-most first.
  void raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results);

  void onEnable() override;
  void onDisable() override;
  // Enabled raycasters.
  static std::vector<std::shared_ptr<GraphicRaycaster>> active();

  static void registerType();

  // The canvas's objects as the last raycast saw them.
  const CanvasGraphicList& graphicList() const { return list_; }

 private:
  CanvasGraphicList list_;
  std::vector<Vector3> local_;  // the point in each node's space
  std::vector<char> reached_;   // the point reached the node (not blocked, not flattened)
};

}  // namespace engine
