/*
 * Collects marked rectangles and rebuilds their layout roots in one batch at the end of the frame.
 * A mark goes into a list kept free of duplicates, and the first one schedules rebuildPending,
 * which maps the marks to roots and rebuilds those not nested in another. A rebuild makes three
 * passes over the active tree: size inputs from the leaves up, then horizontal and vertical
 * placing from the root down. A forced rebuild runs the same passes at once and leaves the waiting
 * marks in place.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {

struct State {
  std::vector<std::weak_ptr<RectTransform>> pending;
  // Those in `pending`, by owner: a held weak pointer keeps its owner's identity unique.
  std::set<std::weak_ptr<RectTransform>, std::owner_less<>> marked;
  std::weak_ptr<int> scheduled;  // expires when the end-of-frame work went (run or reset)
  // Set while the passes run. Placing resizes rectangles, whose size listeners mark them again;
  // without this flag a rebuild would keep scheduling the next.
  bool rebuilding = false;
};

State& state() {
  static State s;
  return s;
}

bool hasEnabledGroup(GameObject& go) {
  for (const auto& c : go.components())
    if (UiRoles::of(*c).layoutGroup(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

RectTransform* layoutRoot(RectTransform& rect) {
  RectTransform* root = &rect;
  // The climb stops at the first parent without an enabled group, so a group above such a gap is
  // not reached. With no group directly above, the rectangle is its own root.
  for (RectTransform* p = rect.parentRect(); p && p->gameObject(); p = p->parentRect()) {
    if (!hasEnabledGroup(*p->gameObject())) break;
    root = p;
  }
  return root;
}

template <class Fn>
void forEachComponent(GameObject& go, Fn&& fn) {
  const auto components = go.components();  // a controller may add components
  for (const auto& c : components)
    if (c->isActiveAndEnabled()) fn(*c);
}

void calculateInputs(GameObject& go) {
  Transform& t = go.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    GameObject* child = t.getChild(i)->gameObject();
    if (child && child->activeInHierarchy()) calculateInputs(*child);
  }
  forEachComponent(go, [](Component& c) {
    if (auto* s = UiRoles::of(c).layoutSource(&c)) s->calculateLayoutInput();
  });
}

void placeAlong(GameObject& go, int axis) {
  forEachComponent(go, [axis](Component& c) {
    if (auto* lc = UiRoles::of(c).layoutController(&c)) {
      if (axis == 0)
        lc->setLayoutHorizontal();
      else
        lc->setLayoutVertical();
    }
  });
  // The children come after the object's own controllers, since they divide the space those have
  // just given them.
  Transform& t = go.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    GameObject* child = t.getChild(i)->gameObject();
    if (child && child->activeInHierarchy()) placeAlong(*child, axis);
  }
}

void rebuild(RectTransform& root) {
  GameObject* go = root.gameObject();
  if (!go || go->isDestroyed() || !go->activeInHierarchy()) return;
  State& s = state();
  // A controller may force another rebuild from inside this one. Only the outermost call clears
  // the flag, so marks stay blocked until it is done.
  const bool outer = !s.rebuilding;
  s.rebuilding = true;
  calculateInputs(*go);
  placeAlong(*go, 0);
  // Widths are settled over the whole tree by now, so a height may depend on a width.
  placeAlong(*go, 1);
  if (outer) s.rebuilding = false;
}

enum class Value { Min, Preferred, Flexible };

// Each value is decided on its own: a LayoutElement (priority 1) with preferredWidth 80 beats a
// group (priority 0) reporting 120, but if its preferredWidth is -1 the group's 120 stands.
float sizeOf(GameObject& go, int axis, Value which) {
  int bestPriority = -1;
  float best = -1;
  for (const auto& c : go.components()) {
    auto* s = UiRoles::of(*c).layoutSource(c.get());
    if (!s || !c->isActiveAndEnabled()) continue;
    const float v = which == Value::Min         ? s->minSize(axis)
                    : which == Value::Preferred ? s->preferredSize(axis)
                                                : s->flexibleSize(axis);
    // Written as a negation so that NaN is skipped along with negative values.
    if (!(v >= 0)) continue;
    const int p = s->layoutPriority();
    if (p > bestPriority || (p == bestPriority && v > best)) {
      bestPriority = p;
      best = v;
    }
  }
  return best < 0 ? 0 : best;
}

}  // namespace

void LayoutRebuilder::markLayoutForRebuild(RectTransform& rect) {
  State& s = state();
  if (s.rebuilding || !rect.gameObject()) return;
  if (s.scheduled.expired()) {
    // Nothing is due (an engine reset dropped the end-of-frame work): start afresh.
    s.pending.clear();
    s.marked.clear();
  }
  std::weak_ptr<RectTransform> self =
      std::static_pointer_cast<RectTransform>(rect.shared_from_this());
  // Already waiting, so the work is scheduled too.
  if (!s.marked.insert(self).second) return;
  s.pending.push_back(std::move(self));
  if (!s.scheduled.expired()) return;
  // The queued work owns the token and the state holds it weakly. If the work is dropped without
  // running, the token expires and the next mark can schedule again.
  auto token = std::make_shared<int>(0);
  s.scheduled = token;
  Engine& engine = Engine::instance();
  if (engine.inFrame()) {
    engine.atEndOfFrame([token] { rebuildPending(); });
  } else {
    // Marked between frames: the end of the next one.
    engine.post([token] { Engine::instance().atEndOfFrame([token] { rebuildPending(); }); });
  }
}

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& rect) {
  if (!rect.gameObject()) return;
  rebuild(*layoutRoot(rect));
}

void LayoutRebuilder::rebuildPending() {
  State& s = state();
  // The batch is taken out and the token released before any rebuild, so the next accepted mark
  // starts a new batch.
  s.scheduled.reset();
  auto pending = std::move(s.pending);
  s.pending.clear();
  s.marked.clear();
  // One rebuild per root, outermost first.
  std::vector<std::shared_ptr<RectTransform>> roots;
  for (const auto& w : pending) {
    auto rt = w.lock();
    if (!rt || !rt->gameObject() || rt->isDestroyed()) continue;
    RectTransform* root = layoutRoot(*rt);
    auto held = std::static_pointer_cast<RectTransform>(root->shared_from_this());
    // Two marked children of one group share a root, which is listed once.
    if (std::find(roots.begin(), roots.end(), held) == roots.end()) roots.push_back(held);
  }
  for (const auto& root : roots) {
    // A root inside another root's tree is rebuilt with it.
    bool inside = false;
    for (const auto& other : roots)
      if (other != root && root->transform()->isChildOf(*other->transform())) inside = true;
    if (!inside) rebuild(*root);
  }
}

std::size_t LayoutRebuilder::pendingCount() { return state().pending.size(); }

float LayoutRebuilder::minSize(GameObject& go, int axis) { return sizeOf(go, axis, Value::Min); }

float LayoutRebuilder::preferredSize(GameObject& go, int axis) {
  // A preferred size below the minimum is raised to it: minimum 50 and preferred 30 give 50.
  return std::max(sizeOf(go, axis, Value::Min), sizeOf(go, axis, Value::Preferred));
}

float LayoutRebuilder::flexibleSize(GameObject& go, int axis) {
  return sizeOf(go, axis, Value::Flexible);
}

bool LayoutRebuilder::takesPartInLayout(GameObject& go) {
  if (!go.activeInHierarchy() || !UiRoles::rectOf(go)) return false;
  auto* le = UiRoles::layoutElementOf(go);
  // A disabled LayoutElement has no say here, even with ignoreLayout set.
  return !(le && le->isActiveAndEnabled() && le->ignoreLayout);
}

}  // namespace engine
