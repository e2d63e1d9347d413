/*
 * Lays out children in equal cells in two steps: calculateLayoutInput() works out the room the
 * grid asks for, and setLayoutVertical() turns the actual rectangle into cell counts and places
 * the children by index. Both follow the constraint, but a flexible grid asks for a near-square
 * shape and is then placed with as many cells as fit. The requested sizes go into the inherited
 * totals, index 0 for width and 1 for height.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ComponentRegistry.h"

namespace engine {

void GridLayoutGroup::calculateLayoutInput() {
  const int n = static_cast<int>(rectChildren().size());
  // Keeps the divisions below from dividing by zero or by a negative count.
  const int count = std::max(1, constraintCount);
  int minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = count;
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up so that a part-filled column counts; the 0.001 stops float error in an exact
    // quotient from adding another. In 3 rows, 7 children give 2.333 and so 3 columns, and 6 give
    // 2.
    minColumns = preferredColumns =
        static_cast<int>(std::ceil(n / static_cast<float>(count) - 0.001f));
  } else {
    minColumns = 1;
    // Ten children give a root of 3.16, so 4 columns, and the row count below becomes 3.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  // A row of cells has one gap fewer than cells, so one spacing is taken off. Three columns of 100
  // with spacing 10 and no padding need 110 * 3 - 10 = 320.
  totalMin_[0] = static_cast<float>(padding.horizontal()) +
                 (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
  totalPreferred_[0] = static_cast<float>(padding.horizontal()) +
                       (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x;
  totalFlexible_[0] = -1;
  // In the flexible case an empty grid has 0 preferred columns, hence the max before dividing.
  int minRows;
  if (constraint == Constraint::FixedColumnCount)
    minRows = static_cast<int>(std::ceil(n / static_cast<float>(count) - 0.001f));
  else if (constraint == Constraint::FixedRowCount)
    minRows = count;
  else
    minRows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, preferredColumns))));
  totalMin_[1] = totalPreferred_[1] = static_cast<float>(padding.vertical()) +
                                      (cellSize.y + spacing.y) * static_cast<float>(minRows) -
                                      spacing.y;
  totalFlexible_[1] = -1;
}

void GridLayoutGroup::setLayoutVertical() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const auto children = rectChildren();
  const int n = static_cast<int>(children.size());
  // Also keeps n at 1 or more for the std::clamp calls below, whose upper bound must not be less
  // than the lower one.
  if (n == 0) return;
  const float width = rt->rect().width;
  const float height = rt->rect().height;
  const int count = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count;
    cellsY = static_cast<int>(std::ceil(n / static_cast<float>(cellsX) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count;
    cellsX = static_cast<int>(std::ceil(n / static_cast<float>(cellsY) - 0.001f));
  } else {
    // One gap is added to the space because the last cell has none after it. Space 320, cell 100
    // and gap 10 give 330 / 110 = 3 cells. Too little space still gives 1.
    auto fit = [](float space, float cell, float gap) {
      // Cells that take no room would divide by zero or less. INT_MAX stands for no limit, and the
      // clamps below bring it down to what the children need.
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    cellsX = fit(width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
    cellsY = fit(height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
  }
  // The remainder tells right from left and the quotient lower from upper: LowerLeft is 2, so
  // cornerX is 0 and cornerY is 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == StartAxis::Horizontal) {
    perMainAxis = cellsX;
    // Counts the cells in use, not those that fit: 2 children with room for 5 columns use 2, so
    // the alignment moves the occupied block.
    actualX = std::clamp(cellsX, 1, n);
    actualY =
        std::clamp(cellsY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMainAxis))));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX =
        std::clamp(cellsX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMainAxis))));
  }
  const Vector2 required{
      static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
      static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  const Vector2 start{startOffset(0, required.x), startOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == StartAxis::Horizontal) {
      // With 3 cells per row, child 4 lands in column 1 of row 1, counted from 0.
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the cells in use: of 3 columns, column 0 becomes column 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    setChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                      cellSize.x);
    setChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                      cellSize.y);
  }
}

void GridLayoutGroup::registerType() {
  ComponentRegistry::instance()
      .add<GridLayoutGroup>()
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .setter<int>("startCorner",
                   [](GridLayoutGroup& g, int v) {
                     // A number outside the enum leaves the field as it was, so the cast yields
                     // declared values only. The setters below do the same.
                     if (v >= 0 && v <= 3) g.startCorner = static_cast<Corner>(v);
                   })
      .setter<int>("startAxis",
                   [](GridLayoutGroup& g, int v) {
                     if (v >= 0 && v <= 1) g.startAxis = static_cast<StartAxis>(v);
                   })
      .setter<int>("constraint",
                   [](GridLayoutGroup& g, int v) {
                     if (v >= 0 && v <= 2) g.constraint = static_cast<Constraint>(v);
                   })
      .field("constraintCount", &GridLayoutGroup::constraintCount)
      .setter<std::vector<int>>("padding",
                                [](GridLayoutGroup& g, std::vector<int> p) {
                                  // A list of another length leaves the padding unchanged.
                                  if (p.size() == 4) g.padding = {p[0], p[1], p[2], p[3]};
                                })
      .setter<int>("childAlignment", [](GridLayoutGroup& g, int a) {
        if (a >= 0 && a <= 8) g.childAlignment = static_cast<TextAnchor>(a);
      });
}

}  // namespace engine
