/*
 * Draws a region of a texture as a single quad filling the object's rectangle. The setters ask for
 * new vertices only when the value really changes, and onPopulateMesh then rebuilds the quad from
 * the current rectangle, colour and texture region.
 */
#include "engine/ui/RawImage.h"

#include "engine/ComponentRegistry.h"

namespace engine {

void RawImage::setTexture(std::string name) {
  if (name == texture_) return;
  texture_ = std::move(name);
  setVerticesDirty();
}

void RawImage::setUvRect(const Rect& r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  setVerticesDirty();
}

void RawImage::onPopulateMesh(VertexHelper& vh) {
  // Cleared before the rectangle check, so an image without a rectangle ends up with an empty mesh
  // rather than its old one.
  vh.clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect& r = rt->rect();
  const Rect& uv = uvRect_;
  const Color32 c = Color32::from(color_);
  vh.addVert({r.x, r.y, 0}, c, {uv.x, uv.y});
  vh.addVert({r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height});
  vh.addVert({r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height});
  vh.addVert({r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y});
  // The corners were added going round the rectangle, so the two triangles share the diagonal from
  // 0 to 2 and have the same winding.
  vh.addTriangle(0, 1, 2);
  vh.addTriangle(2, 3, 0);
}

void RawImage::registerType() {
  auto b = ComponentRegistry::instance().add<RawImage>();
  addGraphicFields(b);
  b.setter<std::string>("texture", [](RawImage& i, std::string t) { i.setTexture(std::move(t)); });
  b.setter<Vector4>("uvRect", [](RawImage& i, Vector4 v) { i.setUvRect({v.x, v.y, v.z, v.w}); });
}

}  // namespace engine
