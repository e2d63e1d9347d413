/*
 * Supplies what the concrete groups share: finding the children to place, turning alignment and
 * padding into a starting offset, and setting a child's edge and length. While enabled, a group
 * listens to its own rectangle, so a size change marks the layout for a rebuild; disabling it ends
 * that and marks the parent instead.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiRoles.h"

namespace engine {

// Only the settings are copied. The totals start at zero and the listener handle and rectangle
// stay unset, so the copy adds its own listener in onEnable and does not touch the source's.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other),
      LayoutController(),
      LayoutSource(),
      padding(other.padding),
      childAlignment(other.childAlignment) {}

RectTransform* LayoutGroup::rectTransform() const {
  if (!gameObject()) return nullptr;
  return UiRoles::rectOf(*gameObject());
}

void LayoutGroup::setDirty() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::markLayoutForRebuild(*rt);
}

std::vector<std::shared_ptr<RectTransform>> LayoutGroup::rectChildren() const {
  std::vector<std::shared_ptr<RectTransform>> out;
  if (!gameObject()) return out;
  Transform& t = gameObject()->transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    GameObject* child = t.getChild(i)->gameObject();
    if (child && LayoutRebuilder::takesPartInLayout(*child))
      out.push_back(child->getComponent<RectTransform>());
  }
  return out;
}

void LayoutGroup::onEnable() {
  if (!gameObject()) return;
  auto rt = RectTransform::of(*gameObject());
  listenedRect_ = rt;
  sizeListener_ = rt->addSizeListener([this] { setDirty(); });
  setDirty();
}

void LayoutGroup::onDisable() {
  // The listener comes off the rectangle it was added to, which may be gone by now.
  if (auto rt = listenedRect_.lock()) {
    rt->removeSizeListener(sizeListener_);
    // The children keep where they are; the layout above may depend on this group's sizes.
    if (RectTransform* parent = rt->parentRect()) LayoutRebuilder::markLayoutForRebuild(*parent);
  }
  listenedRect_.reset();
}

float LayoutGroup::alignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  // The anchor's value counts three columns per row: 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 =
  // 1, so 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) {
  RectTransform* rt = rectTransform();
  if (!rt) return 0;
  const float required = requiredSpaceWithoutPadding +
                         static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = axis == 0 ? rt->rect().width : rt->rect().height;
  // With a rectangle of 200, padding 10 + 10 and content of 100 the surplus is 80, so centred
  // content starts at 10 + 40 = 50. Content that doesn't fit makes the surplus negative.
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) +
         surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (size < 0) size = child.sizeDelta()[axis];
  child.setInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace engine
