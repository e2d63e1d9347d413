/*
 * Draws a sprite's area as one quad in the graphic's colour, and derives the image's preferred
 * size from the sprite. Setters ignore an unchanged value and otherwise mark dirty what depends on
 * it: a new sprite affects layout and mesh, the aspect flag only the mesh.
 */
#include "engine/ui/Image.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

void Image::setSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  setAllDirty();
}

void Image::setPreserveAspect(bool on) {
  if (on == preserveAspect_) return;
  preserveAspect_ = on;
  setVerticesDirty();
}

float Image::preferredSize(int axis) const {
  if (!sprite_) return 0;
  // A sprite with half the reference pixels per unit doubles: 64 pixels wide gives 128.
  const float scale = kReferencePixelsPerUnit / sprite_->pixelsPerUnit();
  return (axis == 0 ? sprite_->width() : sprite_->height()) * scale;
}

void Image::setNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // Anchors are collapsed first, because between separated anchors the size delta would add to the
  // parent's span.
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta({preferredSize(0), preferredSize(1)});
  setAllDirty();
}

void Image::onPopulateMesh(VertexHelper& vh) {
  vh.clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (preserveAspect_ && sprite_ && sprite_->width() > 0 && sprite_->height() > 0 && r.width > 0 &&
      r.height > 0) {
    const float spriteRatio = sprite_->width() / sprite_->height();
    const float rectRatio = r.width / r.height;
    const Vector2& pivot = rt->pivot();
    // Shrinks the side that is too long and shares the spare space by the pivot. In a 200 x 100
    // rectangle a square sprite gets width 100, and a pivot x of 0.5 shifts it by 50.
    if (spriteRatio > rectRatio) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  const Color32 c = Color32::from(color_);
  vh.addVert({r.x, r.y, 0}, c, {0, 0});
  vh.addVert({r.x, r.y + r.height, 0}, c, {0, 1});
  vh.addVert({r.x + r.width, r.y + r.height, 0}, c, {1, 1});
  vh.addVert({r.x + r.width, r.y, 0}, c, {1, 0});
  // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
  vh.addTriangle(0, 1, 2);
  vh.addTriangle(2, 3, 0);
}

void Image::registerType() {
  auto b = ComponentRegistry::instance().add<Image>();
  addGraphicFields(b);
  b.setter<bool>("preserveAspect", [](Image& i, bool v) { i.setPreserveAspect(v); });
  b.custom("sprite", [](Component& c, const nlohmann::json& j, const ReferenceResolver& r) {
    std::shared_ptr<Sprite> s;
    // A field that cannot be read returns false and leaves the current sprite in place.
    if (!Sprite::fromField(j, r, s)) return false;
    static_cast<Image&>(c).setSprite(std::move(s));
    return true;
  });
  b.describe("sprite",
             "{\"$asset\": NAME} | {\"width\": ..., \"height\": ..., \"image\": ...} | null");
}

}  // namespace engine
