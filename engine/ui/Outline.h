#pragma once

#include "engine/Component.h"
#include "engine/Values.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Draws the graphic's mesh four more times behind it, shifted by ±effectDistance on both axes,
// in the effect colour (its alpha times the graphic's own with useGraphicAlpha).
class Outline : public ComponentOf<Outline>, public MeshModifier {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  void modifyMesh(VertexHelper& vh) override;
  // Asks the graphic on the object to rebuild (after a field changed).
  void setDirty();
  void onEnable() override { setDirty(); }
  void onDisable() override { setDirty(); }

  static void registerType();
};

}  // namespace engine
