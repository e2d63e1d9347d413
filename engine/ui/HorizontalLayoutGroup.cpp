/*
 * Shares out the width among children in a row and fits their heights to the group. childSizes()
 * reads one child's minimum, preferred and flexible size, calcAlongAxis() combines them into the
 * inherited totals, and setChildrenAlongAxis() compares those totals with the actual rectangle to
 * size and place the children. Axis 0 is the width and axis 1 the height throughout.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

constexpr int kMainAxis = 0;

}  // namespace

HorizontalLayoutGroup::Sizes HorizontalLayoutGroup::childSizes(RectTransform& child,
                                                               int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  Sizes s{};
  // An uncontrolled child counts with the size it has. Equal minimum and preferred sizes make the
  // later blend leave that size alone.
  if (!control) {
    s.min = child.sizeDelta()[axis];
    s.preferred = s.min;
    s.flexible = 0;
  } else {
    GameObject& go = *child.gameObject();
    s.min = LayoutRebuilder::minSize(go, axis);
    s.preferred = LayoutRebuilder::preferredSize(go, axis);
    s.flexible = LayoutRebuilder::flexibleSize(go, axis);
  }
  // Gives a child without flexible size a weight of 1 in sharing spare room, and keeps a larger
  // weight.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalLayoutGroup::calculateLayoutInput() {
  calcAlongAxis(0);
  calcAlongAxis(1);
}

void HorizontalLayoutGroup::calcAlongAxis(int axis) {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  const bool along = axis == kMainAxis;
  const auto children = rectChildren();
  for (const auto& child : children) {
    const Sizes s = childSizes(*child, axis);
    if (along) {
      // Spacing is added once per child and taken off once after the loop. Children of 50 and 70
      // with spacing 10 and padding 20 give 20 + 60 + 80 - 10 = 150.
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    } else {
      // Across the row the children do not add up: the largest one sets the total.
      totalMin = std::max(s.min + pad, totalMin);
      totalPreferred = std::max(s.preferred + pad, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    }
  }
  // Without children no spacing was added, and taking one off would leave less than the padding.
  if (along && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Children may prefer less than their minimum; the blend during placing needs a preferred total
  // no smaller than the minimum.
  totalPreferred = std::max(totalMin, totalPreferred);
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

void HorizontalLayoutGroup::setChildrenAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  calcAlongAxis(axis);  // the children may have changed since the sizes were asked
  const float size = axis == 0 ? rt->rect().width : rt->rect().height;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = alignmentOnAxis(axis);
  const auto children = rectChildren();
  if (axis != kMainAxis) {
    const float inner = size - static_cast<float>(padding.vertical());
    for (const auto& child : children) {
      const Sizes s = childSizes(*child, axis);
      // With inner height 80, group height 100, minimum 20 and preferred 50, a child gets 50, or
      // 80 if it is flexible.
      const float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      const float start = startOffset(axis, required);
      if (control) {
        setChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is aligned inside its slot: a slot of 80, a child of 50 and
        // alignment 0.5 shift it by 15.
        const float offset = (required - child->sizeDelta()[axis]) * alignment;
        setChildAlongAxis(*child, axis, start + offset);
      }
    }
    return;
  }
  float pos = static_cast<float>(padding.left);
  float flexibleMultiplier = 0;
  // Room beyond the preferred total either shifts the whole row by the alignment, when no child is
  // flexible, or is split by weight. A surplus of 60 over weights 1 and 2 gives a multiplier of
  // 20, so 20 and 40. The padding is taken off for startOffset() because the total includes it.
  const float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    if (totalFlexible_[axis] == 0)
      pos = startOffset(axis, totalPreferred_[axis] - static_cast<float>(padding.horizontal()));
    else
      flexibleMultiplier = surplus / totalFlexible_[axis];
  }
  // 0 stands for minimum sizes and 1 for preferred ones. Totals of 100 and 200 in a width of 150
  // give 0.5, so a child between 40 and 80 gets 60. Equal totals are left out, as they would
  // divide by zero.
  float minMaxLerp = 0;
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]),
                            0.0f, 1.0f);
  for (const auto& child : children) {
    const Sizes s = childSizes(*child, axis);
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp;
    childSize += s.flexible * flexibleMultiplier;
    if (control) {
      setChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float offset = (childSize - child->sizeDelta()[axis]) * alignment;
      setChildAlongAxis(*child, axis, pos + offset);
    }
    // Moves on by the slot, not by the child's own width, so uncontrolled children are spread over
    // the same slots as controlled ones.
    pos += childSize + spacing;
  }
}

void HorizontalLayoutGroup::registerType() {
  ComponentRegistry::instance()
      .add<HorizontalLayoutGroup>()
      .field("spacing", &HorizontalLayoutGroup::spacing)
      .field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
      .field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
      .field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
      .field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight)
      .setter<std::vector<int>>("padding",
                                [](HorizontalLayoutGroup& g, std::vector<int> p) {
                                  if (p.size() == 4) g.padding = {p[0], p[1], p[2], p[3]};
                                })
      .setter<int>("childAlignment", [](HorizontalLayoutGroup& g, int a) {
        // Numbers outside 0 to 8 leave the alignment as it was.
        if (a >= 0 && a <= 8) g.childAlignment = static_cast<TextAnchor>(a);
      });
}

}  // namespace engine
