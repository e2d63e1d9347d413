#pragma once

#include "engine/Component.h"
#include "engine/ui/LayoutController.h"

namespace engine {

// Sizes a layout group gives the object: minimum, preferred and the share of leftover space
// (flexible); -1 leaves the value to the object's other components. With ignoreLayout the
// groups above leave the object alone.
class LayoutElement : public ComponentOf<LayoutElement>, public LayoutSource {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;

  float minSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  float preferredSize(int axis) const override {
    return axis == 0 ? preferredWidth : preferredHeight;
  }
  float flexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  int layoutPriority() const override { return 1; }

  // Tells the layout above that the sizes changed.
  void setDirty();
  void onEnable() override { setDirty(); }
  void onDisable() override { setDirty(); }

  static void registerType();
};

}  // namespace engine
