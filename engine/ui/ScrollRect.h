#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A scroll view: dragging or the wheel moves its content inside the viewport (its own
// rectangle when none is set). Past the edges the content stretches like rubber and springs
// back (elastic), stops (clamped) or goes on (unrestricted); let go, it keeps its velocity
// and slows by the deceleration rate per second (inertia). Moves run in the late update on
// unscaled time; the value-changed event carries the normalized position.
class ScrollRect : public ComponentOf<ScrollRect>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  std::weak_ptr<RectTransform> content;
  std::weak_ptr<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  UiEvent<Vector2> onValueChanged;

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);
  ScrollRect& operator=(const ScrollRect&) = delete;

  Vector2 velocity() const { return velocity_; }
  void setVelocity(const Vector2& v) { velocity_ = v; }
  void stopMovement() { velocity_ = {0, 0}; }
  bool isDragging() const { return dragging_; }
  // 0 at the left/bottom end, 1 at the right/top end.
  Vector2 normalizedPosition();
  void setNormalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void setHorizontalNormalizedPosition(float v) { setNormalized(v, 0); }
  void setVerticalNormalizedPosition(float v) { setNormalized(v, 1); }

  void onInitializePotentialDrag(PointerEventData& data) override;
  void onBeginDrag(PointerEventData& data) override;
  void onDrag(PointerEventData& data) override;
  void onEndDrag(PointerEventData& data) override;
  void onScroll(PointerEventData& data) override;
  void lateUpdate() override;
  void onDisable() override;

  static void registerType();

 private:
  struct Box {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 size() const { return max - min; }
    bool operator==(const Box&) const = default;
  };
  RectTransform* viewRect() const;
  void updateBounds();
  // How far the content must move, after moving by `delta`, to be back inside the view.
  Vector2 calculateOffset(const Vector2& delta) const;
  void setContentAnchoredPosition(Vector2 p);
  void setNormalized(float value, int axis);
  bool localPoint(const PointerEventData& data, Vector2& out) const;

  Box viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vector2 velocity_{0, 0};
  Vector2 prevPosition_{0, 0};
  Vector2 pointerStart_{0, 0};
  Vector2 contentStart_{0, 0};
  bool dragging_ = false;
  bool hasPrev_ = false;
};

}  // namespace engine
