#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"

namespace engine {

// A sprite drawn over the rectangle (or a plain colour without one). Its preferred layout size
// is the sprite's native size.
class Image : public ComponentOf<Image, Graphic>, public LayoutSource {
 public:
  // Pixels of a sprite at which one unit of the canvas is drawn as one pixel.
  static constexpr float kReferencePixelsPerUnit = 100;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite);
  // Draws the sprite at its aspect ratio inside the rectangle, placed by the pivot.
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on);
  // Sizes the rectangle to the sprite's native size (anchors collapsed to a point).
  void setNativeSize();

  float minSize(int) const override { return 0; }
  float preferredSize(int axis) const override;
  float flexibleSize(int) const override { return -1; }

  void onPopulateMesh(VertexHelper& vh) override;

  static void registerType();

 private:
  std::shared_ptr<Sprite> sprite_;
  bool preserveAspect_ = false;
};

}  // namespace engine
