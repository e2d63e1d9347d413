/*
 * Turns anchors, pivot, size and offset into a rectangle and a Transform position, and keeps the
 * rectangles below in step. Most setters store a value and call refresh(), which updates stale
 * ancestors, runs placeSelf() here, walks down where a rectangle changed and notifies size
 * listeners. rect() refreshes first when the object was not yet placed or has a new parent. Once
 * placed, the offset is the Transform's local position minus anchorReference_, so the two must
 * stay in step.
 */
#include "engine/ui/RectTransform.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/UiRoles.h"

namespace engine {

std::shared_ptr<RectTransform> RectTransform::of(GameObject& go) {
  if (auto rt = go.getComponent<RectTransform>()) return rt;
  return go.addComponent<RectTransform>();
}

// The offset is read through the getter because a placed source keeps it in its Transform. placed_
// and placedUnder_ keep their defaults, so the copy gets placed under its own parent.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentOf<RectTransform>(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(const_cast<RectTransform&>(other).anchoredPosition()),
      rect_(other.rect_) {}

RectTransform* RectTransform::parentRect() const {
  Transform* t = transform();
  if (!t || !t->parent()) return nullptr;
  GameObject* parent = t->parent()->gameObject();
  return parent ? UiRoles::rectOf(*parent) : nullptr;
}

Vector2 RectTransform::anchoredPosition() const {
  if (!placed_ || !transform()) return anchoredPosition_;
  const Vector3& p = transform()->localPosition();
  return Vector2(p.x, p.y) - anchorReference_;
}

void RectTransform::setAnchorMin(const Vector2& v) {
  const Vector2 ap = anchoredPosition();
  anchorMin_ = v;
  anchoredPosition_ = ap;
  refresh();
}

void RectTransform::setAnchorMax(const Vector2& v) {
  const Vector2 ap = anchoredPosition();
  anchorMax_ = v;
  anchoredPosition_ = ap;
  refresh();
}

void RectTransform::setPivot(const Vector2& v) {
  pivot_ = v;
  refresh();
}

void RectTransform::setSizeDelta(const Vector2& v) {
  sizeDelta_ = v;
  refresh();
}

void RectTransform::setAnchoredPosition(const Vector2& v) {
  anchoredPosition_ = v;
  // The rectangle is relative to the pivot, so a new offset changes neither it nor the children's
  // layout, and moving the Transform is enough.
  if (placed_ && transform()) {
    Transform* t = transform();
    const Vector3 p = t->localPosition();
    t->setLocalPosition({anchorReference_.x + v.x, anchorReference_.y + v.y, p.z});
  } else {
    refresh();
  }
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  RectTransform* parent = parentRect();
  const float parentSize = parent ? (i == 0 ? parent->rect().width : parent->rect().height) : 0;
  Vector2 sd = sizeDelta_;
  // Inverts the size formula of placeSelf(): for size 300 in a parent 400 wide with anchors 0.25
  // and 0.75, sizeDelta is 300 - 400 * 0.5 = 100.
  sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  setSizeDelta(sd);
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 ap = anchoredPosition();
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // Offset from the chosen edge to the pivot, negative from the top or right. Right edge, inset
  // 10, size 50, pivot 0.5: -10 - 25 = -35, so the right side lands at -35 + 25 = -10.
  ap[axis] = fromEnd ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  anchoredPosition_ = ap;
  placed_ = false;  // the anchors moved: place from anchoredPosition_
  refresh();
}

const Rect& RectTransform::rect() {
  refreshIfStale();
  return rect_;
}

bool RectTransform::stale() const {
  Transform* t = transform();
  return t && (!placed_ || placedUnder_ != t->parent());
}

void RectTransform::refreshIfStale() {
  if (stale()) refresh();
}

void RectTransform::placeStaleAncestors() {
  // Outermost first, so that none of them has to climb to its own parent again.
  std::vector<std::shared_ptr<RectTransform>> chain;
  // Stops at the first ancestor that is up to date. The shared pointers keep the chain alive while
  // size listeners run, and the second stale() test skips those an outer refresh already placed on
  // its way down.
  for (RectTransform* p = parentRect(); p && p->stale(); p = p->parentRect())
    chain.push_back(std::static_pointer_cast<RectTransform>(p->shared_from_this()));
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->stale()) (*it)->refresh();
}

RectTransform::Placed RectTransform::placeSelf() {
  Transform* t = transform();
  if (!t) return {};
  // Must come before anchorReference_ is replaced: the local position was set against the old
  // reference, and subtracting the new one would shift the offset.
  const Vector2 ap = anchoredPosition();
  RectTransform* parent = parentRect();
  const Rect pr = parent ? parent->rect() : Rect{};
  // Parent from -200, 400 wide, anchors 0.25 and 0.75, pivot 0.5, sizeDelta 100: w is 300, r.x is
  // -150 and the reference is -200 + 400 * 0.5 = 0.
  const float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  const float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  const Rect r{-pivot_.x * w, -pivot_.y * h, w, h};
  anchorReference_ = {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                      pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
  const Vector3 p = t->localPosition();
  t->setLocalPosition({anchorReference_.x + ap.x, anchorReference_.y + ap.y, p.z});
  anchoredPosition_ = ap;
  placed_ = true;
  placedUnder_ = t->parent();
  Placed out;
  out.sizeChanged = r.width != rect_.width || r.height != rect_.height;
  out.changed = out.sizeChanged || r.x != rect_.x || r.y != rect_.y;
  rect_ = r;
  return out;
}

void RectTransform::refresh() {
  if (!transform()) return;
  placeStaleAncestors();
  // This rectangle, then, where one changed, the rectangles below it, depth first and without
  // recursion; an object's size listeners run after its children were placed.
  struct Frame {
    std::shared_ptr<RectTransform> rect;
    std::size_t next;
    Placed placed;
  };
  // One stack per thread; a refresh run by a size listener stacks on top.
  thread_local std::vector<Frame> frames;
  // Marks where this call's frames begin, so that a nested refresh empties only its own.
  const std::size_t base = frames.size();
  auto enter = [](RectTransform& r) {
    const Placed placed = r.placeSelf();
    frames.push_back({std::static_pointer_cast<RectTransform>(r.shared_from_this()), 0, placed});
  };
  enter(*this);
  while (frames.size() > base) {
    Frame& f = frames.back();
    Transform* ft = f.rect->transform();
    // enter() may reallocate the stack and leave f dangling, so next is advanced beforehand and
    // the loop starts over. A child without a RectTransform ends the walk on its branch.
    if (f.placed.changed && ft && f.next < ft->childCount()) {
      GameObject* child = ft->getChild(f.next++)->gameObject();
      if (auto crt = child ? child->getComponent<RectTransform>() : nullptr) enter(*crt);
      continue;
    }
    // Popped before the listeners run, since they may refresh and push onto the same stack; the
    // local shared pointer keeps the object alive meanwhile.
    const std::shared_ptr<RectTransform> done = std::move(f.rect);
    const bool sizeChanged = f.placed.sizeChanged;
    frames.pop_back();
    if (sizeChanged) done->notifySize();
  }
}

void RectTransform::notifySize() {
  // A listener may add or remove listeners: run the ones there were.
  const auto listeners = sizeListeners_;
  for (const auto& [handle, fn] : listeners) {
    // Caught one by one, so a failing listener neither stops the rest nor breaks off the refresh
    // walk.
    try {
      fn();
    } catch (const std::exception& e) {
      Log::error(std::string("RectTransform size listener failed: ") + e.what());
    } catch (...) {
      Log::error("RectTransform size listener failed");
    }
  }
}

RectTransform::Handle RectTransform::addSizeListener(std::function<void()> fn) {
  // Handles count from 1, so 0 means that nothing was added.
  if (!fn) return 0;
  const Handle h = nextHandle_++;
  sizeListeners_.emplace_back(h, std::move(fn));
  return h;
}

void RectTransform::removeSizeListener(Handle handle) {
  std::erase_if(sizeListeners_, [handle](const auto& l) { return l.first == handle; });
}

void RectTransform::getLocalCorners(Vector3 out[4]) {
  const Rect& r = rect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.y + r.height, 0};
  out[2] = {r.x + r.width, r.y + r.height, 0};
  out[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::getWorldCorners(Vector3 out[4]) {
  // Comes first because rect() may refresh and so move the Transform whose matrix is read next.
  getLocalCorners(out);
  if (Transform* t = transform()) {
    const Matrix4x4 m = t->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(out[i], 1));
  }
}

void RectTransform::registerType() {
  ComponentRegistry::instance()
      .add<RectTransform>()
      .setter<Vector2>("anchorMin", [](RectTransform& r, Vector2 v) { r.setAnchorMin(v); })
      .setter<Vector2>("anchorMax", [](RectTransform& r, Vector2 v) { r.setAnchorMax(v); })
      .setter<Vector2>("pivot", [](RectTransform& r, Vector2 v) { r.setPivot(v); })
      .setter<Vector2>("sizeDelta", [](RectTransform& r, Vector2 v) { r.setSizeDelta(v); })
      .setter<Vector2>("anchoredPosition",
                       [](RectTransform& r, Vector2 v) { r.setAnchoredPosition(v); });
}

}  // namespace engine
