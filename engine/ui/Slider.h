#pragma once

#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A slider: a value between minValue and maxValue (0 and 1 unless the scene says otherwise),
// set by code or by pressing and dragging along it. The fill rectangle spans from the start
// to the value and the handle sits at the value (both through their anchors).
class Slider : public ComponentOf<Slider, Selectable>,
               public DragHandler,
               public InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  std::weak_ptr<RectTransform> fillRect;
  std::weak_ptr<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  Slider() = default;
  Slider(const Slider& other);
  Slider& operator=(const Slider&) = delete;

  float value() const { return value_; }
  // Clamped into [minValue, maxValue] (and rounded for whole numbers); a value that is not a
  // number leaves the slider as it was. Listeners run when the value changed.
  void setValue(float v) { set(v, true); }
  void setValueWithoutNotify(float v) { set(v, false); }
  // (value - minValue) / (maxValue - minValue); 0 for an empty range.
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void onPointerDown(PointerEventData& data) override;
  void onDrag(PointerEventData& data) override;
  void onInitializePotentialDrag(PointerEventData& data) override;

  static void registerType();

 private:
  void set(float v, bool notify);
  void updateVisuals();
  // Moves the value to the pointer's place along the slider.
  void follow(const PointerEventData& data);
  int axis() const;
  bool reversed() const;

  float value_ = 0;
};

}  // namespace engine
