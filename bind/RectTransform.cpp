/*
 * Exposes the placement of UI rectangles to scripts, and with it the two ways of asking for a new
 * layout. Most entries are thin lambdas that forward to the engine's getters and setters, so the
 * engine class stays in charge of any recalculation. The layout methods are attached to the
 * rectangle for scripts, although the work is done by static functions of LayoutRebuilder.
 */
#include "engine/ui/RectTransform.h"

#include "bind/ComponentClasses.h"
#include "engine/Values.h"
#include "engine/ui/LayoutRebuilder.h"
#include "script/Class.h"

namespace bind {

void publishRectTransform(script::Runtime& rt) {
  using engine::RectTransform;
  using engine::Vector2;
  script::Enum<RectTransform::Axis>(rt, "Engine.RectTransform.Axis", "An axis of a rectangle.")
      .value("Horizontal", RectTransform::Axis::Horizontal, "Along x.")
      .value("Vertical", RectTransform::Axis::Vertical, "Along y.");
  // The anchors, sizeDelta and pivot together decide rect, which has no setter. For example,
  // anchors at x 0.25 and 0.75 in a parent 400 wide span 200; a sizeDelta.x of 20 makes the width
  // 220, and with a pivot.x of 0.5 rect runs from -110 to 110.
  ComponentClasses::publish<RectTransform>(
      rt, "Engine.RectTransform", "A UI rectangle placed by anchors in its parent's rectangle.")
      .property(
          "anchorMin", [](RectTransform& r) { return r.anchorMin(); },
          [](RectTransform& r, Vector2 v) { r.setAnchorMin(v); },
          "Lower-left anchor, as a fraction of the parent's rectangle.")
      .property(
          "anchorMax", [](RectTransform& r) { return r.anchorMax(); },
          [](RectTransform& r, Vector2 v) { r.setAnchorMax(v); },
          "Upper-right anchor, as a fraction of the parent's rectangle.")
      .property(
          "pivot", [](RectTransform& r) { return r.pivot(); },
          [](RectTransform& r, Vector2 v) { r.setPivot(v); },
          "The point it turns and scales about, as a fraction of its own rectangle.")
      .property(
          "sizeDelta", [](RectTransform& r) { return r.sizeDelta(); },
          [](RectTransform& r, Vector2 v) { r.setSizeDelta(v); },
          "The size beyond the span of the anchors.")
      .property(
          "anchoredPosition", [](RectTransform& r) { return r.anchoredPosition(); },
          [](RectTransform& r, Vector2 v) { r.setAnchoredPosition(v); },
          "The pivot's place relative to the anchors.")
      .property(
          "rect", [](RectTransform& r) { return r.rect(); },
          "The rectangle in its own space, relative to the pivot.")
      .method("SetSizeWithCurrentAnchors",
              [](RectTransform& r, RectTransform::Axis axis, float size) {
                r.setSizeWithCurrentAnchors(axis, size);
              },
              {"Makes it `size` long along the axis, keeping the anchors.", {"axis", "size"}})
      .method(
          "GetWorldCorners",
          [](RectTransform& r) {
            // The engine writes into a caller's array, which must have room for four corners.
            engine::Vector3 c[4];
            r.getWorldCorners(c);
            // The local array ends with this call, so the corners are copied into a vector that
            // the script side can own.
            return std::vector<engine::Vector3>(c, c + 4);
          },
          "The four corners in world space: bottom-left, top-left, top-right, "
          "bottom-right.")
      .method(
          "ForceRebuildLayoutImmediate",
          [](RectTransform& r) { engine::LayoutRebuilder::forceRebuildLayoutImmediate(r); },
          "Lays this rectangle's layout out now instead of at the end of the frame.")
      .method(
          "MarkLayoutForRebuild",
          [](RectTransform& r) { engine::LayoutRebuilder::markLayoutForRebuild(r); },
          "Lays this rectangle's layout out again at the end of the frame.");
}

}  // namespace bind
