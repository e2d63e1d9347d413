/*
 * Moves a scroll area's content so that one child sits at the centre, after a drag or on request,
 * and can shrink children by their distance from it. start waits briefly, then Initial places the
 * content and raises _initial, which the drag end, SnapTo and the zoom test before acting. A drag
 * end runs through CaculateIndex, SnapTo and MoveTo, and a finished tween reaches the listeners
 * through ExtrudeSnapCB. Loops run to the number of active children but child(i) counts them all,
 * so active children must come first.
 */
#include "ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

// Looked up on first use and remembered weakly, so an expired one is looked up again.
std::shared_ptr<engine::ScrollRect> ScrollSnap::scrollRect() {
  auto s = _scrollrect.lock();
  if (!s && gameObject()) {
    s = gameObject()->getComponent<engine::ScrollRect>();
    _scrollrect = s;
  }
  return s;
}

// Snapping needs exactly one scroll axis. With both or neither, this and _snap_vertical are false
// and MoveTo leaves the content's position as it is.
bool ScrollSnap::_snap_horizontal() {
  auto s = scrollRect();
  return s && s->horizontal && !s->vertical;
}

bool ScrollSnap::_snap_vertical() {
  auto s = scrollRect();
  return s && s->vertical && !s->horizontal;
}

engine::Transform* ScrollSnap::content() {
  auto s = scrollRect();
  auto c = s ? s->content.lock() : nullptr;
  return c ? c->transform() : nullptr;
}

engine::Transform* ScrollSnap::child(std::int32_t i) {
  engine::Transform* c = content();
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return c && i >= 0 ? c->getChild(static_cast<std::size_t>(i)) : nullptr;
}

std::int32_t ScrollSnap::GetCountChildActive() {
  engine::Transform* c = content();
  if (!c) return 0;
  std::int32_t n = 0;
  // activeSelf is the child's own flag, so an inactive parent does not lower the count.
  for (std::size_t i = 0; i < c->childCount(); ++i)
    if (c->getChild(i)->gameObject()->activeSelf()) ++n;
  return n;
}

engine::Vector3 ScrollSnap::GetPos_ContentChild(std::int32_t i) {
  engine::Transform* t = child(i);
  return t ? t->position() : engine::Vector3(0, 0, 0);
}

float ScrollSnap::GetDis_ChildToCenter(engine::Transform& c) {
  const engine::Vector3 centre = transform()->position();
  if (_snap_horizontal()) return std::fabs(c.position().x - centre.x);
  if (_snap_vertical()) return std::fabs(c.position().y - centre.y);
  return std::numeric_limits<float>::max();
}

void ScrollSnap::start() { startRoutine(initialLater(engine::Time::deltaTime())); }

engine::Routine ScrollSnap::initialLater(double delay) {
  co_await engine::waitForSeconds(delay);
  Initial();
}

void ScrollSnap::Initial() {
  // SnapTo calls made before this point only recorded an index, which is now shown.
  _initial = true;
  setIndex(std::max(index(), 0));
  // Time 0 places the content at once, without a tween and so without calling the listeners.
  if (child(index())) MoveTo(GetPos_ContentChild(index()) - transform()->position(), 0);
  InitialChild();
}

void ScrollSnap::InitialChild() {
  const std::int32_t n = GetCountChildActive();
  for (std::int32_t i = 0; i < n; ++i) {
    if (engine::Transform* t = child(i)) {
      engine::TweenManager::kill(t);
      t->setLocalScale({1, 1, 1});
    }
  }
}

void ScrollSnap::update() {
  if (_initial && mZoom) SetChildScale();
}

void ScrollSnap::OnBeginDrag(engine::PointerEventData& data) { _drag_start_pos = data.position; }

void ScrollSnap::OnEndDrag(engine::PointerEventData& data) {
  if (!_initial) return;
  CaculateIndex(data.position);
  // -1 keeps the index just chosen; SnapTo still brings it into range.
  SnapTo(-1);
}

void ScrollSnap::CaculateIndex(const engine::Vector2& pointer) {
  switch (mType) {
    case SnapType::Direction:
      Snap_Index_ByDir(pointer);
      break;
    case SnapType::Nearst:
      Snap_Index_ByDis();
      break;
  }
}

void ScrollSnap::Snap_Index_ByDir(const engine::Vector2& pointer) {
  float d = 0;
  if (_snap_horizontal())
    d = pointer.x - _drag_start_pos.x;
  else if (_snap_vertical())
    d = _drag_start_pos.y - pointer.y;
  // A horizontal drag from x 300 to 420 gives d = 120, which with a threshold of 50 steps from
  // index 3 to 2. Vertically the sign is turned, so a falling y steps back. The result may leave
  // the range until SnapTo clamps it.
  setIndex(d > snap_threshold ? index() - 1 : index() + 1);
}

void ScrollSnap::Snap_Index_ByDis() {
  const std::int32_t n = GetCountChildActive();
  float best = std::numeric_limits<float>::max();
  std::int32_t found = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    engine::Transform* t = child(i);
    if (!t) continue;
    const float d = GetDis_ChildToCenter(*t);
    // The first child is taken whatever its distance, even the largest float that
    // GetDis_ChildToCenter returns without a snap axis. On a tie the lower index stays.
    if (found < 0 || d < best) {
      best = d;
      found = i;
    }
  }
  if (found >= 0) setIndex(found);
}

void ScrollSnap::SnapTo(std::int32_t i) {
  if (!_initial) {
    if (i >= 0) setIndex(i);
    return;
  }
  const std::int32_t n = GetCountChildActive();
  if (n == 0) return;  // no child to show
  if (i >= 0) setIndex(i);
  // With four active children, index 4 becomes 3 and -1 becomes 0.
  setIndex(std::clamp(index(), 0, n - 1));
  MoveTo(GetPos_ContentChild(index()) - transform()->position(), -1);
}

void ScrollSnap::SnapTo(engine::Transform& c) {
  // The child already chosen is not moved again.
  if (c.siblingIndex() != index()) SnapTo(c.siblingIndex());
}

void ScrollSnap::MoveTo(const engine::Vector3& offset, float time) {
  // -1 stands for the configured tween_time.
  if (time == -1) time = tween_time;
  engine::Transform* c = content();
  if (!c) return;
  // Both the last snap and other tweens on the content are stopped, or they would keep writing its
  // position against this move.
  if (auto m = move_.lock()) m->kill();
  engine::TweenManager::kill(c);
  // The snap takes over from the scroll area's own inertia.
  if (auto s = scrollRect()) s->stopMovement();
  // The content moves against the offset: a child 150 to the right of the centre shifts it 150 to
  // the left. The other axes keep their values.
  engine::Vector3 target = c->position();
  if (_snap_horizontal())
    target.x -= offset.x;
  else if (_snap_vertical())
    target.y -= offset.y;
  if (time == 0) {
    c->setPosition(target);
    return;
  }
  auto tw = engine::Tweens::move(*c, target, time);
  tw->setEase(engine::Ease::OutCubic);
  // Held weakly, so the tween neither keeps this component alive nor calls into one that is gone.
  std::weak_ptr<ScrollSnap> self = std::static_pointer_cast<ScrollSnap>(shared_from_this());
  tw->onComplete([self] {
    if (auto s = self.lock()) s->ExtrudeSnapCB();
  });
  move_ = tw;
}

void ScrollSnap::SetScrollEnable(bool on) {
  if (auto s = scrollRect(); s && s->enabled() != on) s->setEnabled(on);
}

engine::Vector2 ScrollSnap::GetChildDis() {
  // An infinite x means not yet measured. The distance between the first two children is taken
  // once and reused from then on.
  if (GetCountChildActive() >= 2 && std::isinf(_child_dis.x)) {
    const engine::Vector3 d = GetPos_ContentChild(1) - GetPos_ContentChild(0);
    _child_dis = {d.x, d.y};
  }
  return _child_dis;
}

void ScrollSnap::SetChildScale() {
  if (zoom_index_range <= 0) return;
  const bool h = _snap_horizontal(), v = _snap_vertical();
  if (!h && !v) return;
  auto rt = gameObject() ? gameObject()->getComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  if ((h && rt->rect().width == 0) || (v && rt->rect().height == 0)) return;
  const engine::Vector2 spacing = GetChildDis();
  const std::int32_t n = GetCountChildActive();
  if (n == 0) return;
  // A single child has no neighbour to measure spacing from, so it gets full scale directly.
  if (n == 1) {
    SetScrollEnable(false);
    SnapTo(0);
    if (engine::Transform* t = child(0)) t->setLocalScale({1, 1, 1});
    return;
  }
  SetScrollEnable(true);
  const engine::Vector3 centre = transform()->position();
  for (std::int32_t i = 0; i < n; ++i) {
    const float s = std::fabs(h ? spacing.x : spacing.y);
    if (std::isinf(s)) break;
    engine::Transform* t = child(i);
    if (!t) continue;
    const float d = std::fabs(h ? t->position().x - centre.x : t->position().y - centre.y);
    // With a spacing of 200, a child at the centre gets 1, one 100 away gets 0.9, and from 200 on
    // it stays at 0.8. A zero spacing skips the division.
    const float f = d > s ? 0.8f : 1 - 0.2f * std::clamp(s > 0 ? d / s : 0.0f, 0.0f, 1.0f);
    t->setLocalScale({f, f, f});
  }
}

void ScrollSnap::ExtrudeSnapCB() {
  if (!snap_callbacks) return;
  // The loop runs over a copy, so a listener may add or remove listeners without breaking the
  // iteration.
  const auto copy = *snap_callbacks;
  for (const auto& cb : copy)
    if (cb) cb(index());
}

std::int32_t ScrollSnap::AddSnapListener(SnapCallback cb) {
  if (!snap_callbacks) snap_callbacks.emplace();
  snap_callbacks->push_back(std::move(cb));
  // Handles count from 1, so the first listener gets 1, and RemoveSnapListener subtracts one to
  // reach its position.
  return static_cast<std::int32_t>(snap_callbacks->size());
}

void ScrollSnap::RemoveSnapListener(std::int32_t handle) {
  if (handle < 1 || !snap_callbacks || snap_callbacks->empty()) return;
  const auto at = static_cast<std::size_t>(handle - 1);
  if (at < snap_callbacks->size())
    snap_callbacks->erase(snap_callbacks->begin() + static_cast<std::ptrdiff_t>(at));
}

// Drops the whole list; the next AddSnapListener creates a new one.
void ScrollSnap::RemoveSnapListener() { snap_callbacks.reset(); }

void ScrollSnap::registerType() {
  engine::ComponentRegistry::instance()
      .add<ScrollSnap>()
      .setter<int>("mType", [](ScrollSnap& s, int v) { s.mType = static_cast<SnapType>(v); })
      .field("mZoom", &ScrollSnap::mZoom)
      .field("tween_time", &ScrollSnap::tween_time)
      .field("snap_threshold", &ScrollSnap::snap_threshold)
      .field("zoom_index_range", &ScrollSnap::zoom_index_range);
}
