#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

using engine::Vector4;
using uitest::Place;
using uitest::UiTest;

// Left, top (distance below the panel's top), width, height of a child, from world corners.
Vector4 placed(engine::GameObject& panel, engine::GameObject& child) {
  const Vector4 p = UiTest::worldBoxOf(panel);
  const Vector4 c = UiTest::worldBoxOf(child);
  return {c.x - p.x, p.w - c.w, c.z - c.x, c.w - c.y};
}

void expectPlaced(const Vector4& got, const Vector4& want, int i) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << "left of " << i;
  EXPECT_NEAR(got.y, want.y, 1e-3) << "top of " << i;
  EXPECT_NEAR(got.z, want.z, 1e-3) << "width of " << i;
  EXPECT_NEAR(got.w, want.w, 1e-3) << "height of " << i;
}

class LayoutTest : public UiTest {
 protected:
  std::shared_ptr<engine::GameObject> panel_;
  std::vector<std::shared_ptr<engine::GameObject>> children_;

  std::shared_ptr<engine::HorizontalLayoutGroup> row(const std::vector<float>& preferred) {
    auto c = canvas();
    panel_ = rect("Panel", *c, {.size = {400, 100}});
    auto group = panel_->addComponent<engine::HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 10;
    for (float w : preferred) {
      auto child = rect("Item", *panel_, {.size = {40, 30}});
      child->addComponent<engine::LayoutElement>()->preferredWidth = w;
      children_.push_back(child);
    }
    return group;
  }
};

TEST_F(LayoutTest, HorizontalGroupPlacesPreferredWidthsAndSharesTheRest) {
  auto group = row({50, 60, 70});
  group->childControlWidth = true;
  group->childForceExpandWidth = false;
  group->childControlHeight = false;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(rt(*panel_));
  // Heights are left alone: each keeps 30, at the top padding.
  expectPlaced(placed(*panel_, *children_[0]), {10, 5, 50, 30}, 0);
  expectPlaced(placed(*panel_, *children_[1]), {70, 5, 60, 30}, 1);
  expectPlaced(placed(*panel_, *children_[2]), {140, 5, 70, 30}, 2);

  // Expanding: 180 left over, shared equally; heights controlled fill the inner 90.
  group->childForceExpandWidth = true;
  group->childControlHeight = true;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(rt(*panel_));
  expectPlaced(placed(*panel_, *children_[0]), {10, 5, 110, 90}, 0);
  expectPlaced(placed(*panel_, *children_[1]), {130, 5, 120, 90}, 1);
  expectPlaced(placed(*panel_, *children_[2]), {260, 5, 130, 90}, 2);

  // An ignored child keeps its place; the others close up.
  children_[1]->getComponent<engine::LayoutElement>()->ignoreLayout = true;
  group->childForceExpandWidth = false;
  group->childAlignment = engine::TextAnchor::MiddleCenter;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(rt(*panel_));
  // 10 + 50 + 10 + 70 + 10 = 150 of 400: centred, 125 from the left.
  expectPlaced(placed(*panel_, *children_[0]), {135, 5, 50, 90}, 0);
  expectPlaced(placed(*panel_, *children_[2]), {195, 5, 70, 90}, 2);
}

TEST_F(LayoutTest, RebuildWaitsForTheEndOfTheFrameAndFollowsSizeChanges) {
  auto group = row({50, 50});
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  frame();  // enabling marked it: rebuilt at the end of this frame
  expectPlaced(placed(*panel_, *children_[1]), {205, 5, 185, 30}, 1);

  // A size change marks the group; the rebuild comes at the end of the next frame.
  rt(*panel_).setSizeDelta({200, 100});
  EXPECT_EQ(engine::LayoutRebuilder::pendingCount(), 1u);
  expectPlaced(placed(*panel_, *children_[1]), {205, 5, 185, 30}, 1);
  frame();
  EXPECT_EQ(engine::LayoutRebuilder::pendingCount(), 0u);
  expectPlaced(placed(*panel_, *children_[1]), {105, 5, 85, 30}, 1);

  // A child with a layout element marks the layout when it is enabled.
  auto late = rect("Late", *panel_, {.size = {40, 30}});
  late->addComponent<engine::LayoutElement>()->preferredWidth = 50;
  frame();
  // 200 - 20 padding - 20 spacing - 150 preferred = 10 spare, 10/3 each.
  const float share = 10.0f / 3;
  expectPlaced(placed(*panel_, *late), {10 + 2 * (50 + share + 10), 5, 50 + share, 30}, 2);

  // Fields written directly wait for setDirty.
  late->getComponent<engine::LayoutElement>()->preferredWidth = 20;
  frame();
  expectPlaced(placed(*panel_, *late), {10 + 2 * (50 + share + 10), 5, 50 + share, 30}, 2);
  late->getComponent<engine::LayoutElement>()->setDirty();
  frame();
  expectPlaced(placed(*panel_, *late), {10 + 2 * (50 + 40.0f / 3 + 10), 5, 20 + 40.0f / 3, 30}, 2);
}

TEST_F(LayoutTest, NestedGroupsSizeFromTheirChildren) {
  auto c = canvas();
  auto outer = rect("Outer", *c, {.size = {500, 100}});
  auto og = outer->addComponent<engine::HorizontalLayoutGroup>();
  og->childControlWidth = true;
  og->childForceExpandWidth = false;
  auto inner = rect("Inner", *outer);
  auto ig = inner->addComponent<engine::HorizontalLayoutGroup>();
  ig->spacing = 5;
  ig->childControlWidth = true;
  ig->childForceExpandWidth = false;
  for (int i = 0; i < 3; ++i)
    rect("Leaf", *inner)->addComponent<engine::LayoutElement>()->preferredWidth = 20;
  auto after = rect("After", *outer);
  after->addComponent<engine::LayoutElement>()->preferredWidth = 30;
  // Marking a leaf rebuilds from the outermost group.
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(
      rt(*inner->transform().getChild(0)->gameObject()->shared()));
  expectPlaced(placed(*outer, *inner), {0, 0, 70, 100}, 0);
  expectPlaced(placed(*outer, *after), {70, 0, 30, 100}, 1);
  expectPlaced(placed(*inner, *inner->transform().getChild(2)->gameObject()->shared()),
               {50, 0, 20, 100}, 2);
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
  auto c = canvas();
  auto panel = rect("Grid", *c, {.size = {400, 200}});
  auto grid = panel->addComponent<engine::GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<std::shared_ptr<engine::GameObject>> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(rect("Cell", *panel));
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(rt(*panel));
  for (int i = 0; i < 5; ++i)
    expectPlaced(placed(*panel, *cells[i]), {110.0f * (i % 3), 55.0f * (i / 3), 100, 50}, i);

  grid->startCorner = engine::GridLayoutGroup::Corner::LowerRight;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(rt(*panel));
  // Columns and rows counted from the other corner of the 3 × 2 block.
  expectPlaced(placed(*panel, *cells[0]), {220, 55, 100, 50}, 0);
  expectPlaced(placed(*panel, *cells[4]), {110, 0, 100, 50}, 4);

  // Flexible: as many columns as fit (3 of 110 in 400), filled column by column.
  grid->startCorner = engine::GridLayoutGroup::Corner::UpperLeft;
  grid->constraint = engine::GridLayoutGroup::Constraint::Flexible;
  grid->startAxis = engine::GridLayoutGroup::StartAxis::Vertical;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(rt(*panel));
  // 200 high fits 3 rows of 55: cells 0-2 in column 0, 3-4 in column 1.
  expectPlaced(placed(*panel, *cells[2]), {0, 110, 100, 50}, 2);
  expectPlaced(placed(*panel, *cells[3]), {110, 0, 100, 50}, 3);
}

TEST_F(LayoutTest, AFrameWithNothingDirtyRebuildsNothing) {
  auto group = row({50});
  frame();
  int resized = 0;
  rt(*children_[0]).addSizeListener([&] { ++resized; });
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(resized, 0);
  EXPECT_EQ(engine::LayoutRebuilder::pendingCount(), 0u);
}

TEST_F(LayoutTest, APassCostsEachMarkedRectangleAndAncestorOnce) {
  // Many rectangles marked in one frame, each its own layout root (a plain panel above), and a
  // deep chain of groups where every level is marked and all share the top as their root.
  constexpr int kWide = 20000, kDeep = 20000;
  auto c = canvas();
  auto panel = rect("Panel", *c, {.size = {400, 100}});
  std::vector<std::shared_ptr<engine::GameObject>> marked;
  for (int i = 0; i < kWide; ++i) marked.push_back(rect("Image", *panel));
  auto top = rect("Top", *c);
  top->addComponent<engine::HorizontalLayoutGroup>();
  engine::GameObject* level = top.get();
  for (int i = 0; i < kDeep; ++i) {
    auto next = rect("Level", *level, {.size = {10, 10}});
    next->addComponent<engine::HorizontalLayoutGroup>();
    marked.push_back(next);
    level = next.get();
  }
  frame();
  for (auto& go : marked) engine::LayoutRebuilder::markLayoutForRebuild(rt(*go));
  engine::LayoutRebuilder::rebuildPending();
  EXPECT_LE(engine::LayoutRebuilder::lastPassWork(), 4u * (kWide + kDeep));
  EXPECT_EQ(engine::LayoutRebuilder::pendingCount(), 0u);
  // The deep chain was laid out: each group put its child at its own left edge (a child left
  // alone sits in the middle of its parent).
  EXPECT_NEAR(worldBox(*level).x, worldBox(*top).x, 1e-2);
  EXPECT_NEAR(worldBox(*marked[kWide]).x, worldBox(*top).x, 1e-2);
}

}  // namespace
