#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Base of the groups that place their children. The group rebuilds when it is enabled or
// disabled, when its rectangle changes size and when setDirty() is called (after children are
// added or removed).
class LayoutGroup : public Component, public LayoutController, public LayoutSource {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void setDirty();
  // The children it places, in sibling order.
  std::vector<std::shared_ptr<RectTransform>> rectChildren() const;

  float minSize(int axis) const override { return totalMin_[axis]; }
  float preferredSize(int axis) const override { return totalPreferred_[axis]; }
  float flexibleSize(int axis) const override { return totalFlexible_[axis]; }

  void onEnable() override;
  void onDisable() override;

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other);
  float alignmentOnAxis(int axis) const;
  // Where content of `requiredSpaceWithoutPadding` starts along `axis`, from the left / top.
  float startOffset(int axis, float requiredSpaceWithoutPadding);
  // Places a child along `axis` at `pos` from the left / top, `size` long (its own size when
  // size < 0).
  static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);
  RectTransform* rectTransform() const;

  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};

 private:
  RectTransform::Handle sizeListener_ = 0;
  std::weak_ptr<RectTransform> listenedRect_;
};

}  // namespace engine
