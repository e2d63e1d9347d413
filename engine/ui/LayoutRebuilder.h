#pragma once

#include <cstddef>

namespace engine {

class GameObject;
class RectTransform;

// Rebuilds layouts: marked rectangles wait for the end of the frame, where each layout root
// (the outermost of a chain of layout groups above the marked rectangle) is rebuilt once.
// A rebuild asks every LayoutSource of the tree for its sizes, children first, then runs the
// LayoutControllers, horizontal over the whole tree before vertical, parents before children.
// Marks made while a rebuild runs are dropped: a layout does not dirty itself.
class LayoutRebuilder {
 public:
  static void markLayoutForRebuild(RectTransform& rect);
  // Rebuilds the layout root of `rect` now.
  static void forceRebuildLayoutImmediate(RectTransform& rect);
  // Runs the waiting rebuilds now (the end of the frame calls it).
  static void rebuildPending();
  static std::size_t pendingCount();
  // Steps the last pass of waiting rebuilds took to find its roots (rectangles and ancestors
  // looked at), outside the rebuilds themselves: a measure that stays linear in what was marked.
  static std::size_t lastPassWork();

  // The sizes the layout groups above see for an object: the highest-priority source's opinion
  // per value, the largest among sources of equal priority; 0 (flexible 0) without one.
  static float minSize(GameObject& go, int axis);
  static float preferredSize(GameObject& go, int axis);
  static float flexibleSize(GameObject& go, int axis);
  // Children that layout groups place: active, with a rectangle, not ignoring layout.
  static bool takesPartInLayout(GameObject& go);
};

}  // namespace engine
