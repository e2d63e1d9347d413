#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {

class GameObject;

// The rectangle of a UI object, placed in its parent's rectangle by anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), the pivot's offset from the anchors
// (anchoredPosition) and the size beyond the anchors' span (sizeDelta). It drives the position of
// the object's Transform; x and y of the local position are the pivot in the parent's space.
class RectTransform : public ComponentOf<RectTransform> {
 public:
  using Handle = std::uint64_t;
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // The object's rectangle, added when it has none.
  static std::shared_ptr<RectTransform> of(GameObject& go);

  RectTransform() = default;
  // A copy carries the layout fields, not the listeners.
  RectTransform(const RectTransform& other);
  RectTransform& operator=(const RectTransform&) = delete;

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void setAnchorMin(const Vector2& v);
  void setAnchorMax(const Vector2& v);
  void setPivot(const Vector2& v);
  void setSizeDelta(const Vector2& v);
  void setAnchoredPosition(const Vector2& v);
  // Sets sizeDelta so that the rectangle is `size` along `axis` with the current anchors.
  void setSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, `size` long (the layout groups' placing).
  void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // In local space, relative to the pivot: (-pivot * size, size).
  const Rect& rect();
  // The rectangle as of the last refresh, without checking for a reparenting first (for callers
  // that know the tree did not move since they read rect()).
  const Rect& lastRect() const { return rect_; }
  Vector2 size() { return {rect().width, rect().height}; }
  // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels under an
  // overlay canvas).
  void getWorldCorners(Vector3 out[4]);
  void getLocalCorners(Vector3 out[4]);
  // The rectangle of the parent object, null at a root.
  RectTransform* parentRect() const;
  // Recomputes rectangle and position from the parent, then the children whose parent rectangle
  // changed. Runs by itself on every change; reparenting is noticed on the next read.
  void refresh();

  // Runs `fn` whenever the rectangle's width or height changes (after the change).
  Handle addSizeListener(std::function<void()> fn);
  void removeSizeListener(Handle handle);

  static void registerType();

 private:
  struct Placed {
    bool changed = false, sizeChanged = false;
  };
  bool stale() const;
  void refreshIfStale();
  void placeStaleAncestors();
  // Places this rectangle alone in its parent's.
  Placed placeSelf();
  void notifySize();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{0, 0};  // until the first refresh; then the Transform holds it
  Vector2 anchorReference_{0, 0};   // where the anchors put the pivot, parent space
  Rect rect_{-50, -50, 100, 100};
  bool placed_ = false;
  const void* placedUnder_ = nullptr;  // parent Transform at the last refresh
  Handle nextHandle_ = 1;
  std::vector<std::pair<Handle, std::function<void()>>> sizeListeners_;
};

}  // namespace engine
