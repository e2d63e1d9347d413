#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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
  bool rebuilding = false;
  std::size_t lastPassWork = 0;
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

// The layout roots of one pass, each found once, and whether a root lies inside another's tree.
// Every answer is remembered for the ancestors it passed, so the pass costs each rectangle and
// each ancestor once, however many rectangles were marked and however deep they sit.
class RootFinder {
 public:
  RectTransform* rootOf(RectTransform& rect) {
    std::vector<RectTransform*>& path = rectPath_;
    path.assign(1, &rect);
    RectTransform* root = &rect;
    for (RectTransform* p = rect.parentRect(); p && p->gameObject(); p = p->parentRect()) {
      ++work_;
      if (auto it = rootOf_.find(p); it != rootOf_.end()) {
        root = it->second;
        break;
      }
      if (!hasEnabledGroup(*p->gameObject())) break;
      root = p;
      path.push_back(p);
    }
    // The chain above the rectangle: every rectangle on it has the same root.
    for (std::size_t k = 1; k < path.size(); ++k) rootOf_.emplace(path[k], root);
    return root;
  }

  void addRoot(const Transform* t) { covered_[t] = true; }

  // Whether one of the added roots is an ancestor of `t` (not `t` itself).
  bool underARoot(const Transform& t) {
    std::vector<const Transform*>& path = transformPath_;
    path.clear();
    bool answer = false;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
      ++work_;
      if (auto it = covered_.find(p); it != covered_.end()) {
        answer = it->second;
        break;
      }
      path.push_back(p);
    }
    for (const Transform* p : path) covered_.emplace(p, answer);
    return answer;
  }

  std::size_t work() const { return work_; }
  void reserve(std::size_t n) {
    rootOf_.reserve(n);
    covered_.reserve(2 * n);
  }

 private:
  std::vector<RectTransform*> rectPath_;
  std::vector<const Transform*> transformPath_;
  std::unordered_map<const RectTransform*, RectTransform*> rootOf_;
  std::unordered_map<const Transform*, bool> covered_;
  std::size_t work_ = 0;
};

template <class Fn>
void forEachComponent(GameObject& go, Fn&& fn) {
  const auto components = go.components();  // a controller may add components
  for (const auto& c : components)
    if (c->isActiveAndEnabled()) fn(*c);
}

using Frames = std::vector<std::pair<std::shared_ptr<GameObject>, std::size_t>>;

// The frames of a walk (an object and its next child) on one stack per thread, so that a rebuild
// forced inside a layout stacks on top; given back however the walk ends.
struct WalkFrames {
  WalkFrames() : frames(stack()), base(frames.size()) {}
  ~WalkFrames() { frames.resize(base); }
  WalkFrames(const WalkFrames&) = delete;
  WalkFrames& operator=(const WalkFrames&) = delete;
  static Frames& stack() {
    thread_local Frames s;
    return s;
  }
  Frames& frames;
  const std::size_t base;
};

// Sizes are asked children first: each object after everything below it, without recursion.
void calculateInputs(GameObject& top) {
  WalkFrames walk;
  Frames& frames = walk.frames;
  const std::size_t base = walk.base;
  frames.emplace_back(top.shared(), 0);
  while (frames.size() > base) {
    Transform& t = frames.back().first->transform();
    const std::size_t i = frames.back().second++;
    if (i < t.childCount()) {
      GameObject* child = t.getChild(i)->gameObject();
      if (child && child->activeInHierarchy()) frames.emplace_back(child->shared(), 0);
      continue;
    }
    const std::shared_ptr<GameObject> go = std::move(frames.back().first);
    frames.pop_back();
    forEachComponent(*go, [](Component& c) {
      if (auto* s = UiRoles::of(c).layoutSource(&c)) s->calculateLayoutInput();
    });
  }
}

void placeOne(GameObject& go, int axis) {
  forEachComponent(go, [axis](Component& c) {
    if (auto* lc = UiRoles::of(c).layoutController(&c)) {
      if (axis == 0)
        lc->setLayoutHorizontal();
      else
        lc->setLayoutVertical();
    }
  });
}

// Parents before children, without recursion.
void placeAlong(GameObject& top, int axis) {
  placeOne(top, axis);
  WalkFrames walk;
  Frames& frames = walk.frames;
  const std::size_t base = walk.base;
  frames.emplace_back(top.shared(), 0);
  while (frames.size() > base) {
    Transform& t = frames.back().first->transform();
    const std::size_t i = frames.back().second++;
    if (i >= t.childCount()) {
      frames.pop_back();
      continue;
    }
    GameObject* child = t.getChild(i)->gameObject();
    if (!child || !child->activeInHierarchy()) continue;
    placeOne(*child, axis);
    frames.emplace_back(child->shared(), 0);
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
  s.scheduled.reset();
  auto pending = std::move(s.pending);
  s.pending.clear();
  s.marked.clear();
  // One rebuild per root, in the order they were marked.
  RootFinder finder;
  finder.reserve(pending.size());
  std::vector<std::shared_ptr<RectTransform>> roots;
  std::unordered_set<const RectTransform*> seen;
  seen.reserve(pending.size());
  for (const auto& w : pending) {
    auto rt = w.lock();
    if (!rt || !rt->gameObject() || rt->isDestroyed()) continue;
    RectTransform* root = finder.rootOf(*rt);
    if (seen.insert(root).second)
      roots.push_back(std::static_pointer_cast<RectTransform>(root->shared_from_this()));
  }
  for (const auto& root : roots) finder.addRoot(root->transform());
  // A root inside another root's tree is rebuilt with it.
  std::vector<bool> inside(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i)
    inside[i] = roots[i]->transform() && finder.underARoot(*roots[i]->transform());
  s.lastPassWork = finder.work() + pending.size();
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (!inside[i]) rebuild(*roots[i]);
}

std::size_t LayoutRebuilder::lastPassWork() { return state().lastPassWork; }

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
