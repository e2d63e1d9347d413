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

std::vector<std::weak_ptr<GraphicRaycaster>>& enabledRaycasters() {
  static std::vector<std::weak_ptr<GraphicRaycaster>> list;
  return list;
}

struct Walk {
  GraphicRaycaster* self;
  Vector2 screen;
  int sortingOrder;
  int depth = 0;
  std::vector<RaycastResult> hits;  // back to front
};

// The point (in the parent's space) in this node's local space; false when the node is
// flattened to nothing.
bool toLocal(const Transform& t, const Vector3& p, Vector3& out) {
  const Vector3& s = t.localScale();
  if (s.x == 0 || s.y == 0) return false;
  out = glm::inverse(t.localRotation()) * (p - t.localPosition());
  out.x /= s.x;
  out.y /= s.y;
  out.z = s.z == 0 ? 0 : out.z / s.z;
  return true;
}

void visit(GameObject& go, const Vector3& parentPoint, bool blocked, bool root, Walk& w) {
  // One pass over the components for everything the test needs.
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;
  bool hasFilters = false;
  for (const auto& c : go.components()) {
    Component* p = c.get();
    const UiRoles& roles = UiRoles::of(*p);
    if (!roles.any()) continue;
    if (!rect)
      if (auto* r = roles.rect(p)) {
        rect = r;
        continue;
      }
    if (auto* g = roles.group(p)) {
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups) blocked = false;
      if (!g->blocksRaycasts) blocked = true;
      continue;
    }
    if (!graphic)
      if (auto* g = roles.graphic(p)) {
        graphic = g;
        continue;
      }
    if (!root)
      if (auto* nested = roles.raycaster(p); nested && nested->isActiveAndEnabled())
        return;  // its own raycaster answers for it
    if (roles.filter(p)) hasFilters = true;
  }
  if (blocked) return;
  if (rect) rect->rect();  // brings the Transform up to date after a reparenting
  Vector3 local;
  if (!toLocal(go.transform(), parentPoint, local)) return;
  const int depth = w.depth++;
  if (graphic && rect && graphic->raycastTarget && graphic->isActiveAndEnabled()) {
    const Rect& r = rect->rect();
    if (local.x >= r.x && local.x < r.x + r.width && local.y >= r.y && local.y < r.y + r.height &&
        graphic->isRaycastLocationValid(w.screen)) {
      bool accepted = true;
      if (hasFilters) {
        for (const auto& c : go.components())
          if (auto* f = UiRoles::of(*c).filter(c.get());
              f && c->isActiveAndEnabled() && c.get() != graphic)
            accepted = accepted && f->isRaycastLocationValid(w.screen);
      }
      if (accepted) {
        RaycastResult hit;
        hit.gameObject = go.shared();
        hit.module = w.self;
        hit.sortingOrder = w.sortingOrder;
        hit.depth = depth;
        hit.screenPosition = w.screen;
        hit.worldPosition = {w.screen.x, w.screen.y, 0};
        w.hits.push_back(std::move(hit));
      }
    }
  }
  const Transform& t = go.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    GameObject* child = t.getChild(i)->gameObject();
    if (child && child->activeInHierarchy()) visit(*child, local, blocked, false, w);
  }
}

}  // namespace

void GraphicRaycaster::raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) return;
  auto canvas = go->getComponent<Canvas>();
  Walk w{this, screenPoint, canvas ? canvas->sortingOrder : 0, 0, {}};
  // The groups above the canvas count too.
  const Transform* parent = go->transform().parent();
  const bool blocked =
      parent && parent->gameObject() && !CanvasGroup::allowsRaycasts(*parent->gameObject());
  // The point in the space of the canvas's parent: the world for a root canvas.
  Vector3 p{screenPoint.x, screenPoint.y, 0};
  if (parent) p = parent->inverseTransformPoint(p);
  visit(*go, p, blocked, true, w);
  results.insert(results.end(), w.hits.rbegin(), w.hits.rend());
}

void GraphicRaycaster::onEnable() {
  auto& list = enabledRaycasters();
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
