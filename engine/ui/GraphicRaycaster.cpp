/*
 * Hit testing for one canvas: a screen point is carried down the canvas's flat node list,
 * converted from parent space to local space at each node, and tested against the graphic's
 * rectangle, flags and filters. The loop relies on parents coming before their children, so that a
 * parent's entries in local_ and reached_ are ready when a child needs them. Raycasters join a
 * shared list of weak references when enabled and leave it when disabled; active() prunes that
 * list before handing out strong references.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {

// A function-local static exists from the first call on, whatever the order of static
// initialisation. The weak references keep the list from prolonging a raycaster's life.
std::vector<std::weak_ptr<GraphicRaycaster>>& enabledRaycasters() {
  static std::vector<std::weak_ptr<GraphicRaycaster>> list;
  return list;
}

// The point (in the parent's space) in this node's local space; false when the node is
// flattened to nothing.
bool toLocal(const Transform& t, const Vector3& p, Vector3& out) {
  const Vector3& s = t.localScale();
  const Quaternion& q = t.localRotation();
  // Most UI objects are neither rotated nor scaled.
  if (s.x == 1 && s.y == 1 && s.z == 1 && q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0) {
    out = p - t.localPosition();
    return true;
  }
  // A zero x or y scale cannot be undone. A zero z is tolerated, since the rectangle test uses x
  // and y alone.
  if (s.x == 0 || s.y == 0) return false;
  // Undoes translation, then rotation, then scale. With position (10, 0), no rotation and scale 2,
  // the point (30, 0) becomes (20, 0) and then (10, 0).
  out = glm::inverse(t.localRotation()) * (p - t.localPosition());
  out.x /= s.x;
  out.y /= s.y;
  out.z = s.z == 0 ? 0 : out.z / s.z;
  return true;
}

// The graphic itself is passed over because raycast() has already asked it. After one refusal the
// && skips the remaining filter calls.
bool othersAccept(GameObject& go, Graphic* graphic, const Vector2& screen) {
  bool accepted = true;
  for (const auto& c : go.components())
    if (auto* f = UiRoles::of(*c).filter(c.get());
        f && c->isActiveAndEnabled() && c.get() != graphic)
      accepted = accepted && f->isRaycastLocationValid(screen);
  return accepted;
}

}  // namespace

void GraphicRaycaster::raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) return;
  auto canvas = go->getComponent<Canvas>();
  const int sortingOrder = canvas ? canvas->sortingOrder : 0;
  // The groups above the canvas count too.
  const Transform* parent = go->transform().parent();
  // Seeds the blocked state of nodes without a parent in the list; a group on such a node that
  // ignores its parents can still clear it.
  const bool blockedAbove =
      parent && parent->gameObject() && !CanvasGroup::allowsRaycasts(*parent->gameObject());
  // The point in the space of the canvas's parent: the world for a root canvas.
  Vector3 p{screenPoint.x, screenPoint.y, 0};
  if (parent) p = parent->inverseTransformPoint(p);

  list_.refresh(*go);
  const auto& nodes = list_.nodes();
  const auto& groups = list_.groups();
  // local_ is only resized and may hold points from an earlier raycast; reached_ is reset on each
  // call and tells which entries count.
  local_.resize(nodes.size());
  reached_.assign(nodes.size(), 0);
  // Hits already in the vector keep their places: only the part from here on is reversed at the
  // end.
  const std::size_t first = results.size();
  int depth = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const CanvasGraphicList::Node& n = nodes[i];
    // A node below one the point cannot reach is not reached either.
    if (n.parent >= 0 && !reached_[static_cast<std::size_t>(n.parent)]) continue;
    bool blocked = n.parent < 0 && blockedAbove;
    // Later groups override earlier ones. Ignoring the parents clears the block first, so the same
    // group can set it again through blocksRaycasts.
    for (std::uint32_t k = 0; k < n.groupCount; ++k) {
      const CanvasGroup* g = groups[n.firstGroup + k];
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups) blocked = false;
      if (!g->blocksRaycasts) blocked = true;
    }
    if (blocked) continue;
    const Vector3& from = n.parent < 0 ? p : local_[static_cast<std::size_t>(n.parent)];
    Vector3& local = local_[i];
    if (!toLocal(*n.transform, from, local)) continue;
    reached_[i] = 1;
    // Nodes without a graphic use up a depth too, so depth is a place among the reached nodes, not
    // among the hits.
    const int d = depth++;
    Graphic* graphic = n.graphic;
    if (!graphic || !n.rect) continue;
    // The list placed every rectangle when it was built, and the tree has not moved since.
    const Rect& r = n.rect->lastRect();
    // The lower edges are inside and the upper ones outside, so a point on the border shared by
    // two adjacent rectangles hits just one. With x 0 and width 100, 0 hits and 100 misses.
    if (local.x < r.x || local.x >= r.x + r.width || local.y < r.y || local.y >= r.y + r.height)
      continue;
    if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
    if (!graphic->isRaycastLocationValid(screenPoint)) continue;
    if (n.hasFilters && !othersAccept(*n.object, graphic, screenPoint)) continue;
    RaycastResult hit;
    hit.gameObject = n.object->shared();
    hit.module = this;
    hit.sortingOrder = sortingOrder;
    hit.depth = d;
    hit.screenPosition = screenPoint;
    hit.worldPosition = {screenPoint.x, screenPoint.y, 0};
    results.push_back(std::move(hit));
  }
  // Found back to front; the front-most goes first.
  std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

void GraphicRaycaster::onEnable() {
  auto& list = enabledRaycasters();
  // A second entry would make active() return this raycaster twice.
  for (const auto& w : list)
    if (w.lock().get() == this) return;
  list.push_back(std::static_pointer_cast<GraphicRaycaster>(shared_from_this()));
}

void GraphicRaycaster::onDisable() {
  std::erase_if(enabledRaycasters(), [this](const std::weak_ptr<GraphicRaycaster>& w) {
    auto r = w.lock();
    return !r || r.get() == this;
  });
}

// Pruning also drops raycasters that are expired, destroyed or inactive but still listed. A
// dropped one comes back only through onEnable().
std::vector<std::shared_ptr<GraphicRaycaster>> GraphicRaycaster::active() {
  auto& list = enabledRaycasters();
  std::erase_if(list, [](const std::weak_ptr<GraphicRaycaster>& w) {
    auto r = w.lock();
    return !r || r->isDestroyed() || !r->isActiveAndEnabled();
  });
  std::vector<std::shared_ptr<GraphicRaycaster>> out;
  for (const auto& w : list) out.push_back(w.lock());
  return out;
}

void GraphicRaycaster::registerType() { ComponentRegistry::instance().add<GraphicRaycaster>(); }

}  // namespace engine
