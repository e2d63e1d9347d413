#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places its children in cells of one size, filling rows (or columns) from a start corner; the
// number of columns or rows is fixed or follows from the space.
class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class StartAxis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void calculateLayoutInput() override;
  void setLayoutHorizontal() override {}
  // Both axes are placed here: the cell of a child depends on the counts along both.
  void setLayoutVertical() override;

  static void registerType();
};

}  // namespace engine
