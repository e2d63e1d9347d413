/*
 * Holds a number in a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Pointer presses and drags are turned by follow into a fraction of the track, which
 * setNormalizedValue maps onto the range. That path and the value setters end in set, the one
 * place that changes the value of a live slider, moves the rectangles and runs the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The rectangles and the listeners are not copied; until fillRect and handleRect are assigned,
// updateVisuals has nothing to move on the copy.
Slider::Slider(const Slider& other)
    : ComponentOf<Slider, Selectable>(other),
      minValue(other.minValue),
      maxValue(other.maxValue),
      wholeNumbers(other.wholeNumbers),
      direction(other.direction),
      value_(other.value_) {}

// The limits are sorted first because std::clamp needs lo <= hi, while minValue may be the larger
// one. An unchanged value returns before updateVisuals, so altering a limit or the direction does
// not move the rectangles by itself.
void Slider::set(float v, bool notify) {
  if (std::isnan(v)) return;
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(v);
}

// Also works for a descending range, as both differences are then negative: from 10 to 0, the
// value 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  if (range == 0) return 0;
  return (value_ - minValue) / range;
}

void Slider::setNormalizedValue(float n) {
  if (std::isnan(n)) return;
  setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.f, 1.f));
}

int Slider::axis() const {
  return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

// Only the anchors along the slider's axis change; those across it are read and written back as
// they were. With n = 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, the fill
// spans 0.7 to 1 and the handle sits at 0.7.
void Slider::updateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (auto fill = fillRect.lock()) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    if (reversed()) {
      lo[a] = 1 - n;
      hi[a] = 1;
    } else {
      lo[a] = 0;
      hi[a] = n;
    }
    fill->setAnchorMin(lo);
    fill->setAnchorMax(hi);
  }
  if (auto handle = handleRect.lock()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = hi[a] = reversed() ? 1 - n : n;
    handle->setAnchorMin(lo);
    handle->setAnchorMax(hi);
  }
}

void Slider::follow(const PointerEventData& data) {
  GameObject* go = gameObject();
  if (!go) return;
  // Along the handle's parent when there is a handle (its travel), else along the slider.
  std::shared_ptr<RectTransform> area;
  if (auto handle = handleRect.lock())
    if (RectTransform* p = handle->parentRect())
      area = std::static_pointer_cast<RectTransform>(p->shared_from_this());
  if (!area) area = RectTransform::of(*go);
  const Rect& r = area->rect();
  const Vector3 local = area->transform()->inverseTransformPoint(Vector3(data.position, 0));
  const float size = axis() == 0 ? r.width : r.height;
  // A collapsed track has no usable fraction, and the division below would be by zero.
  if (size <= 0) return;
  // The rectangle's own origin is subtracted because it need not be 0: with r.x = -50, a width of
  // 200 and local.x = 0 the fraction is 50 / 200 = 0.25, or 0.75 when reversed.
  float n = ((axis() == 0 ? local.x - r.x : local.y - r.y)) / size;
  n = std::clamp(n, 0.f, 1.f);
  setNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::onPointerDown(PointerEventData& data) {
  if (!leftButton(data) || !isInteractable() || !isActiveAndEnabled()) return;
  Selectable::onPointerDown(data);
  follow(data);
}

void Slider::onDrag(PointerEventData& data) {
  if (!leftButton(data) || !isInteractable() || !isActiveAndEnabled()) return;
  follow(data);
}

void Slider::onInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::registerType() {
  auto b = ComponentRegistry::instance().add<Slider>();
  addSelectableFields(b);
  // The limits are plain fields, but "value" goes through set and is clamped to the limits held at
  // that moment: 5 becomes 1 while maxValue is still 1.
  b.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .setter<int>("direction",
                   [](Slider& s, int d) {
                     if (d >= 0 && d <= 3) s.direction = static_cast<Slider::Direction>(d);
                   })
      .setter<float>("value", [](Slider& s, float v) { s.setValueWithoutNotify(v); });
}

}  // namespace engine
