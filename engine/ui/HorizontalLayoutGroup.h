#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places its children side by side from the left, `spacing` apart. Controlled sizes come from
// the children's layout sizes (minimum, blended towards preferred as space allows, plus a share
// of the rest by flexible size); uncontrolled children keep their size and are aligned.
class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void calculateLayoutInput() override;
  void setLayoutHorizontal() override { setChildrenAlongAxis(0); }
  void setLayoutVertical() override { setChildrenAlongAxis(1); }

  static void registerType();

 private:
  struct Sizes {
    float min, preferred, flexible;
  };
  Sizes childSizes(RectTransform& child, int axis) const;
  void calcAlongAxis(int axis);
  void setChildrenAlongAxis(int axis);
};

}  // namespace engine
