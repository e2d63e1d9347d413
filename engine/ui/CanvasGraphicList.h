#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class Transform;

// The objects of one canvas in drawing order (each parent before its children, siblings in
// order), flattened so that a hit test is one pass over an array rather than a walk of the tree
// asking every component what it is. Built from a walk and built again when the hierarchy moved
// since (reparenting, sibling order, activation, enabling, adding and destroying components all
// move it); what changes without moving it (positions, rectangles, group flags, raycast targets)
// is read at test time. Building places every rectangle, so that a reader of the list may take
// each rectangle as it was last placed. A canvas nested below with its own enabled raycaster is
// left out with everything under it: that raycaster answers for it.
class CanvasGraphicList {
 public:
  struct Node {
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    int parent = -1;  // index of the parent's node; -1 for the canvas itself
    // The object's canvas groups, in component order, in groups().
    std::uint32_t firstGroup = 0;
    std::uint32_t groupCount = 0;
    bool hasFilters = false;  // some other component of the object may refuse a hit
  };

  // Brings the list up to date for the canvas on `root`.
  void refresh(GameObject& root);
  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<CanvasGroup*>& groups() const { return groups_; }
  // Times the list was built from the tree.
  std::size_t builds() const { return builds_; }

 private:
  void build(GameObject& root);

  std::vector<Node> nodes_;
  std::vector<CanvasGroup*> groups_;
  GameObject* root_ = nullptr;
  std::uint64_t version_ = 0;
  std::size_t builds_ = 0;
};

}  // namespace engine
