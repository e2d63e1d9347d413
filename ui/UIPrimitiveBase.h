#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/ui/VertexHelper.h"

// A UI graphic that builds its own mesh out of quads, optionally textured by a sprite.
class UIPrimitiveBase : public engine::Graphic {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  // Alpha below which a pointer passes through; the mesh's own shape decides the rest.
  float eventAlphaThreshold = 0;

  // Four vertices in the graphic's colour at `positions` (z = 0) with `uvs`, ready for one
  // quad of the vertex collector.
  void SetVbo(const engine::Vector2 (&positions)[4], const engine::Vector2 (&uvs)[4],
              engine::UIVertex (&out)[4]) const;

 protected:
  UIPrimitiveBase() = default;
  UIPrimitiveBase(const UIPrimitiveBase&) = default;
};
