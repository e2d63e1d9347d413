/*
 * Builds a graphic's mesh on demand and caches it until a change marks it dirty. Colour and size
 * changes go through setVerticesDirty(), which queues an active graphic with GraphicRebuilder;
 * rebuild() populates the mesh, lets the modifiers edit it and stores it. mesh() rebuilds at once
 * if the cache is out of date, so a reader need not wait for the queue.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRebuilder.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

// Only settings are copied; the mesh, the dirty state and the size listener stay with the
// original.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      raycastTarget(other.raycastTarget),
      material(other.material),
      color_(other.color_) {}

void Graphic::setColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  setVerticesDirty();
}

float Graphic::renderedAlpha() const {
  // Group alpha is multiplied in here, while the default mesh carries only color_, so fading a
  // group does not dirty that mesh.
  return color_.a * (gameObject() ? CanvasGroup::effectiveAlpha(*gameObject()) : 1.0f);
}

RectTransform* Graphic::rectTransform() const {
  if (!gameObject()) return nullptr;
  return gameObject()->getComponent<RectTransform>().get();
}

void Graphic::setVerticesDirty() {
  // Repeated changes before a rebuild collapse into one mark.
  if (verticesDirty_) return;
  verticesDirty_ = true;
  if (gameObject() && isActiveAndEnabled()) GraphicRebuilder::markForRebuild(*this);
}

void Graphic::setLayoutDirty() {
  if (RectTransform* rt = rectTransform()) {
    LayoutRebuilder::markLayoutForRebuild(*rt);
    // The parent is marked too, since its layout may depend on this rectangle.
    if (RectTransform* parent = rt->parentRect()) LayoutRebuilder::markLayoutForRebuild(*parent);
  }
}

void Graphic::setAllDirty() {
  setLayoutDirty();
  setVerticesDirty();
}

void Graphic::applyMeshModifiers(VertexHelper& vh) const {
  if (!gameObject()) return;
  const auto components = gameObject()->components();
  // Modifiers run in component order, each working on the result of the one before.
  for (const auto& c : components)
    if (auto* m = dynamic_cast<MeshModifier*>(c.get()); m && c->isActiveAndEnabled())
      m->modifyMesh(vh);
}

void Graphic::rebuild() {
  VertexHelper vh;
  onPopulateMesh(vh);
  applyMeshModifiers(vh);
  mesh_ = vh.take();
  // Cleared before onRebuilt(), so that a mark made there is kept.
  verticesDirty_ = false;
  ++meshBuilds_;
  onRebuilt();
}

const UIMesh& Graphic::mesh() {
  if (verticesDirty_ || contentChanged()) rebuild();
  return mesh_;
}

void Graphic::onPopulateMesh(VertexHelper& vh) {
  vh.clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect& r = rt->rect();
  const Color32 c = Color32::from(color_);
  const int start = vh.currentVertCount();
  vh.addVert({r.x, r.y, 0}, c, {0, 0});
  vh.addVert({r.x, r.y + r.height, 0}, c, {0, 1});
  vh.addVert({r.x + r.width, r.y + r.height, 0}, c, {1, 1});
  vh.addVert({r.x + r.width, r.y, 0}, c, {1, 0});
  // Two triangles share the diagonal from the first corner to the third: for start 0 they are 0,
  // 1, 2 and 2, 3, 0.
  vh.addTriangle(start, start + 1, start + 2);
  vh.addTriangle(start + 2, start + 3, start);
}

bool Graphic::isRaycastLocationValid(const Vector2&) { return true; }

void Graphic::onEnable() {
  if (!gameObject()) return;
  auto rt = RectTransform::of(*gameObject());
  listened_ = rt;
  // The listener captures this, so onDisable() has to remove it.
  sizeListener_ = rt->addSizeListener([this] { setVerticesDirty(); });
  verticesDirty_ = false;  // so that the mark below schedules a rebuild
  setAllDirty();
}

void Graphic::onDisable() {
  if (auto rt = listened_.lock()) rt->removeSizeListener(sizeListener_);
  listened_.reset();
  setLayoutDirty();
}

}  // namespace engine
