/*
 * Moves a content rectangle inside a view in answer to drags and the wheel, then lets it spring
 * back or glide. The pointer handlers place the content directly, while lateUpdate() applies
 * spring, inertia and clamping, measures the drag velocity and raises the change event. Limits are
 * judged in the view's local space from viewBounds_ and contentBounds_. These are cached, so
 * updateBounds() has to run before calculateOffset() whenever the content or view may have moved.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A critically damped spring towards `target` (the engine's smooth damp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The lower limit keeps an elasticity of 0 from dividing by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the result has reached or passed the target from the side it started on. It is then
  // put on the target with no speed left, so the spring does not overshoot.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

// Turns the distance pulled past an edge into the smaller distance shown, which approaches
// viewSize but does not reach it. A pull of 100 in a view of 500 gives (1 - 1 / 1.11) * 500, about
// 49.5. The sign follows the pull.
float rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.f : 1.f);
}

}  // namespace

// Copies the settings only. Content, viewport, event listeners and any motion are not taken over,
// so a copy does nothing until it is given its own content.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentOf<ScrollRect>(other),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity) {}

RectTransform* ScrollRect::viewRect() const {
  if (auto v = viewport.lock()) return v.get();
  GameObject* go = gameObject();
  return go ? go->getComponent<RectTransform>().get() : nullptr;
}

void ScrollRect::updateBounds() {
  RectTransform* view = viewRect();
  auto c = content.lock();
  if (!view || !c) return;
  const Rect& vr = view->rect();
  viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  Vector3 corners[4];
  c->getWorldCorners(corners);
  Box b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  // Going through world space and taking the extremes of all four corners accounts for scale or
  // rotation between content and view.
  for (const auto& w : corners) {
    const Vector3 l = view->transform()->inverseTransformPoint(w);
    b.min = glm::min(b.min, Vector2(l));
    b.max = glm::max(b.max, Vector2(l));
  }
  // Content smaller than the view stays where its pivot puts it.
  const Vector2 excess = viewBounds_.size() - b.size();
  const Vector2 pivot = c->pivot();
  // Small content is treated as a box as large as the view, grown according to the pivot. Content
  // 100 high with pivot y 1 in a view of 400 grows 300 downwards, so it rests with its top at the
  // view's top.
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0) {
      b.min[a] -= excess[a] * pivot[a];
      b.max[a] += excess[a] * (1 - pivot[a]);
    }
  }
  contentBounds_ = b;
}

Vector2 ScrollRect::calculateOffset(const Vector2& delta) const {
  Vector2 offset{0, 0};
  if (movementType == MovementType::Unrestricted) return offset;
  const Vector2 min = contentBounds_.min + delta;
  const Vector2 max = contentBounds_.max + delta;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    // The content box is at least as large as the view, so only one end can have a gap. For a view
    // from 0 to 400 and content from -600 to 400, a delta of 650 puts the lower end at 50 and the
    // offset is -50.
    if (min[a] > viewBounds_.min[a])
      offset[a] = viewBounds_.min[a] - min[a];
    else if (max[a] < viewBounds_.max[a])
      offset[a] = viewBounds_.max[a] - max[a];
  }
  return offset;
}

void ScrollRect::setContentAnchoredPosition(Vector2 p) {
  auto c = content.lock();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  // An axis that is switched off keeps its present position, whatever the caller asked for.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) {
    c->setAnchoredPosition(p);
    updateBounds();
  }
}

Vector2 ScrollRect::normalizedPosition() {
  updateBounds();
  Vector2 out{0, 0};
  for (int a = 0; a < 2; ++a) {
    // The part of the content that does not fit. With a view from 0 to 400 and content from -600
    // to 400 it is 600, and the position is (0 + 600) / 600 = 1, the top end.
    const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    if (hidden <= 0)
      out[a] = viewBounds_.min[a] > contentBounds_.min[a] ? 1.f : 0.f;
    else
      out[a] = (viewBounds_.min[a] - contentBounds_.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::setNormalizedPosition(const Vector2& p) {
  setNormalized(p.x, 0);
  setNormalized(p.y, 1);
}

void ScrollRect::setNormalized(float value, int axis) {
  auto c = content.lock();
  if (!c || std::isnan(value)) return;
  updateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // The reverse of normalizedPosition(): for 0.5 in that example the lower end should be at -300,
  // so the content moves up by 300.
  const float wantedMin = viewBounds_.min[axis] - value * hidden;
  Vector2 pos = c->anchoredPosition();
  const float moved = pos[axis] + wantedMin - contentBounds_.min[axis];
  // Differences of a hundredth or less are ignored, and then the velocity on this axis is kept as
  // well.
  if (std::abs(moved - pos[axis]) > 0.01f) {
    pos[axis] = moved;
    c->setAnchoredPosition(pos);
    velocity_[axis] = 0;
    updateBounds();
  }
}

bool ScrollRect::localPoint(const PointerEventData& data, Vector2& out) const {
  RectTransform* view = viewRect();
  if (!view) return false;
  out = Vector2(view->transform()->inverseTransformPoint(Vector3(data.position, 0)));
  return true;
}

void ScrollRect::onInitializePotentialDrag(PointerEventData& data) {
  // Pressing on gliding content stops it, before any drag has begun.
  if (data.button == PointerEventData::InputButton::Left) velocity_ = {0, 0};
}

void ScrollRect::onBeginDrag(PointerEventData& data) {
  auto c = content.lock();
  if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !c) return;
  updateBounds();
  // The pointer and content positions are kept from the start, so each onDrag() computes an
  // absolute position and rounding errors do not add up.
  if (!localPoint(data, pointerStart_)) return;
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& data) {
  auto c = content.lock();
  if (!dragging_ || !c || data.button != PointerEventData::InputButton::Left ||
      !isActiveAndEnabled())
    return;
  Vector2 local;
  if (!localPoint(data, local)) return;
  updateBounds();
  Vector2 position = contentStart_ + (local - pointerStart_);
  const Vector2 offset = calculateOffset(position - c->anchoredPosition());
  // This first brings the content back to the edge; the elastic case then lets it out again by the
  // damped amount. Pulled 100 past the edge of a view of 500, it ends up about 49.5 past it.
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] = position[a] - rubberDelta(offset[a], viewBounds_.size()[a]);
  }
  setContentAnchoredPosition(position);
}

// The velocity is left as it is, so the content glides on from the speed lateUpdate() measured.
void ScrollRect::onEndDrag(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::onScroll(PointerEventData& data) {
  auto c = content.lock();
  if (!isActiveAndEnabled() || !c) return;
  updateBounds();
  Vector2 delta = data.scrollDelta;
  delta.y *= -1;  // the wheel's down is the content's up
  if (vertical && !horizontal) {
    // With one axis enabled the larger of the two deltas drives it, so a sideways wheel also
    // scrolls a vertical view.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
  // Only clamped content is held at the edge here. Elastic content may be scrolled past it and is
  // pulled back in lateUpdate().
  if (movementType == MovementType::Clamped)
    position += calculateOffset(position - c->anchoredPosition());
  setContentAnchoredPosition(position);
}

void ScrollRect::lateUpdate() {
  auto c = content.lock();
  if (!c) return;
  updateBounds();
  const float dt = static_cast<float>(Time::unscaledDeltaTime());
  const Vector2 offset = calculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // Each axis is handled alone, so one can spring back while the other still glides. The
      // spring starts from the current velocity, which makes the change from gliding smooth.
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        position[a] = smoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to the elapsed time makes the slowdown independent of the frame rate:
        // at 0.135, a speed of 1000 drops to 135 after one second. Speeds below 1 are cut to 0 so
        // that the motion ends.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      const Vector2 o = calculateOffset(position - c->anchoredPosition());
      position += o;
    }
    setContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Must come before prevPosition_ is updated below, as it measures the movement since the last
    // late update. The velocity closes a share of the gap, 20 percent at 0.02 seconds, which evens
    // out jerky pointer input; the cap of 1 prevents overshooting on long frames.
    const Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = velocity_ + (v - velocity_) * std::min(1.f, dt * 10);
  }
  if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->anchoredPosition() != prevPosition_) {
    // The first pass only records the state, so no event is raised for the initial layout.
    if (hasPrev_) onValueChanged.invoke(normalizedPosition());
    prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
  }
}

void ScrollRect::onDisable() {
  // Left set, this flag would keep the spring and inertia in lateUpdate() switched off after
  // enabling again.
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::registerType() {
  ComponentRegistry::instance()
      .add<ScrollRect>()
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .setter<int>("movementType", [](ScrollRect& s, int m) {
        // Numbers outside the enum are ignored and the previous type stays.
        if (m >= 0 && m <= 2) s.movementType = static_cast<ScrollRect::MovementType>(m);
      });
}

}  // namespace engine
