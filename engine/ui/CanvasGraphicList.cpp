#include "engine/ui/CanvasGraphicList.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/HierarchyVersion.h"
#include "engine/Transform.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace engine {

void CanvasGraphicList::refresh(GameObject& root) {
  if (&root == root_ && version_ == HierarchyVersion::current()) return;
  build(root);
  root_ = &root;
  version_ = HierarchyVersion::current();
}

void CanvasGraphicList::build(GameObject& root) {
  ++builds_;
  nodes_.clear();
  groups_.clear();
  // Depth first without recursion: a deep tree costs memory, not stack.
  std::vector<std::pair<GameObject*, int>> stack{{&root, -1}};
  while (!stack.empty()) {
    auto [go, parent] = stack.back();
    stack.pop_back();
    Node node;
    node.object = go;
    node.transform = &go->transform();
    node.parent = parent;
    node.firstGroup = static_cast<std::uint32_t>(groups_.size());
    bool nested = false;
    // The same questions, in the same order, as a walk of the tree asks each object.
    for (const auto& c : go->components()) {
      Component* p = c.get();
      const UiRoles& roles = UiRoles::of(*p);
      if (!roles.any()) continue;
      if (!node.rect)
        if (auto* r = roles.rect(p)) {
          node.rect = r;
          continue;
        }
      if (auto* g = roles.group(p)) {
        groups_.push_back(g);
        continue;
      }
      if (!node.graphic)
        if (auto* g = roles.graphic(p)) {
          node.graphic = g;
          continue;
        }
      if (go != &root)
        if (auto* r = roles.raycaster(p); r && r->isActiveAndEnabled()) {
          nested = true;
          break;
        }
      if (roles.filter(p)) node.hasFilters = true;
    }
    if (nested) {
      groups_.resize(node.firstGroup);
      continue;
    }
    node.groupCount = static_cast<std::uint32_t>(groups_.size()) - node.firstGroup;
    // Places the rectangle after a reparenting; until the tree moves again it stays placed.
    if (node.rect) node.rect->rect();
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    const Transform& t = go->transform();
    for (std::size_t i = t.childCount(); i-- > 0;) {
      GameObject* child = t.getChild(i)->gameObject();
      if (child && child->activeInHierarchy()) stack.emplace_back(child, index);
    }
  }
}

}  // namespace engine
