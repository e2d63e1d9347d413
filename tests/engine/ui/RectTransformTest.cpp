/*
 * Checks where UI rectangles end up in world coordinates as anchors, pivots, parents, canvas scale
 * and screen size change. Each test builds a small tree or a bare component with the UiTest
 * helpers, then compares the result with figures worked out by hand. Once a tree exists, a new
 * resolution needs a frame() before it is read again, while setters on a rectangle or a fitter are
 * checked at once. The last test gets the same kind of tree from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "UiFixture.h"
#include "engine/SceneBuilder.h"
#include "engine/Screen.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using engine::Vector2;
using engine::Vector4;
using uitest::Place;
using uitest::UiTest;

// A failure is reported at the line in here, not at the caller's, so the edge name and the two
// values are what identify it. EXPECT rather than ASSERT lets one call report several wrong edges.
void expectBox(const Vector4& got, const Vector4& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << "x0";
  EXPECT_NEAR(got.y, want.y, 1e-3) << "y0";
  EXPECT_NEAR(got.z, want.z, 1e-3) << "x1";
  EXPECT_NEAR(got.w, want.w, 1e-3) << "y1";
}

TEST_F(UiTest, RectanglesResolveThroughTheParentChainAndFollowTheScreen) {
  auto c = canvas();
  // With stretched anchors the size is added to the parent's: 1334 - 100 = 1234 wide and 750 - 50
  // = 700 high. The pivot is in the middle, so rect().x is -1234 / 2 = -617.
  auto panel = rect("Panel", *c, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50}});
  // Anchors and pivot are both the top-right corner, so the offset of -10 puts the button's corner
  // at (1284 - 10, 725 - 10) = (1274, 715).
  auto button = rect("Button", *panel, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80}});
  auto& prt = rt(*panel);
  EXPECT_FLOAT_EQ(prt.rect().width, 1234);
  EXPECT_FLOAT_EQ(prt.rect().height, 700);
  EXPECT_FLOAT_EQ(prt.rect().x, -617);
  expectBox(worldBox(*c), {0, 0, 1334, 750});
  expectBox(worldBox(*panel), {50, 25, 1284, 725});
  expectBox(worldBox(*button), {1074, 635, 1274, 715});
  EXPECT_EQ(rt(*button).anchoredPosition(), Vector2(-10, -10));

  // Attached after the first checks, so the counts cover only the change of resolution.
  int panelResized = 0, buttonResized = 0;
  prt.addSizeListener([&] { ++panelResized; });
  rt(*button).addSizeListener([&] { ++buttonResized; });
  engine::Screen::setResolution(2000, 1000);
  frame();
  expectBox(worldBox(*panel), {50, 25, 1950, 975});
  // Anchored to the top-right corner: it moves, it does not grow.
  expectBox(worldBox(*button), {1740, 885, 1940, 965});
  // The panel must report its new size once, not once per axis. The button stays 200 × 80 whatever
  // the parent's size, so its listener stays silent although it moved.
  EXPECT_EQ(panelResized, 1);
  EXPECT_EQ(buttonResized, 0);
  EXPECT_EQ(rt(*button).anchoredPosition(), Vector2(-10, -10));
}

TEST_F(UiTest, PivotAnchoredPositionAndReparenting) {
  auto c = canvas();
  auto a = rect("A", *c, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {300, 200}});
  auto b = rect("B", *c, {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 100}});
  expectBox(worldBox(*a), {100, 50, 400, 250});
  expectBox(worldBox(*b), {1214, 20, 1314, 120});
  // The pivot moves the rectangle around the anchored point.
  rt(*a).setPivot({0.5f, 0.5f});
  // Half the size shifts it left and down: 100 - 300 / 2 = -50 and 50 - 200 / 2 = -50.
  expectBox(worldBox(*a), {-50, -50, 250, 150});
  // Moving the Transform moves the anchored position with it.
  a->transform().setLocalPosition(a->transform().localPosition() + engine::Vector3(5, 0, 0));
  EXPECT_EQ(rt(*a).anchoredPosition(), Vector2(105, 50));
  // Reparented, B keeps its anchors and offsets in the new parent's rectangle.
  b->transform().setParent(&a->transform(), false);
  // B's right edge is 20 inside A's, 255 - 20 = 235, and its bottom 20 above A's, -50 + 20 = -30.
  expectBox(worldBox(*b), {135, -30, 235, 70});  // A spans x -45..255, y -50..150
}

TEST_F(UiTest, CanvasScalerFactors) {
  struct Case {
    engine::CanvasScaler::ScaleMode mode;
    engine::CanvasScaler::ScreenMatchMode match;
    float matchFactor, screenW, screenH, expected;
  };
  using M = engine::CanvasScaler::ScaleMode;
  using S = engine::CanvasScaler::ScreenMatchMode;
  // Against 1334 × 750, a 2668 × 750 screen has a width ratio of 2 and a height ratio of 1, so
  // each mode gives a different answer. A match of 0.5 blends them as powers, 2^0.5 · 1^0.5 =
  // 1.414, where a plain average would give 1.5. Expand takes the smaller ratio, Shrink the
  // larger.
  const std::vector<Case> cases = {
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 2668, 1500, 2},
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 2668, 750, 2},  // width only
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 2668, 750, 1},  // height only
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, 2668, 750, std::sqrt(2.0f)},
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 2400, 1080, 1.44f},
      {M::ScaleWithScreenSize, S::Expand, 0, 2668, 750, 1},
      {M::ScaleWithScreenSize, S::Shrink, 0, 2668, 750, 2},
      {M::ConstantPixelSize, S::MatchWidthOrHeight, 0, 2668, 750, 1.5f},  // its scaleFactor
  };
  for (const auto& k : cases) {
    engine::CanvasScaler s;
    s.uiScaleMode = k.mode;
    s.screenMatchMode = k.match;
    s.matchWidthOrHeight = k.matchFactor;
    s.referenceResolution = {1334, 750};
    // Set in every case, so a mode that wrongly mixed it into a screen ratio would fail too.
    s.scaleFactor = 1.5f;
    EXPECT_NEAR(s.computeScale(k.screenW, k.screenH, 320), k.expected, 1e-5)
        << k.screenW << "x" << k.screenH << " match " << k.matchFactor;
  }
}

TEST_F(UiTest, ScaledCanvasKeepsCoveringTheScreen) {
  engine::Screen::setResolution(2400, 1080);
  auto c = canvas();
  auto scaler = c->addComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1334, 750};
  // Height alone decides: 1080 / 750 = 1.44. The canvas is then 750 units high and 2400 / 1.44,
  // about 1666.7, wide.
  scaler->matchWidthOrHeight = 1;
  // No frame runs before the next checks, so the fields written above are put into effect here.
  scaler->apply();
  EXPECT_NEAR(c->getComponent<engine::Canvas>()->scaleFactor(), 1.44f, 1e-5);
  EXPECT_NEAR(rt(*c).rect().height, 750, 1e-3);
  EXPECT_NEAR(rt(*c).rect().width, 2400 / 1.44f, 1e-2);
  expectBox(worldBox(*c), {0, 0, 2400, 1080});
  // A child of 100 canvas units is 144 pixels on screen.
  auto child = rect("Child", *c);
  const auto box = worldBox(*child);
  EXPECT_NEAR(box.z - box.x, 144, 1e-3);
  engine::Screen::setResolution(1200, 540);
  frame();
  // 540 / 750 = 0.72, this time picked up by the frame without a call to apply().
  EXPECT_NEAR(c->getComponent<engine::Canvas>()->scaleFactor(), 0.72f, 1e-5);
  expectBox(worldBox(*c), {0, 0, 1200, 540});
}

TEST_F(UiTest, AspectRatioFitterModes) {
  auto c = canvas();
  struct Case {
    engine::AspectRatioFitter::AspectMode mode;
    float ratio;
    Vector2 expected;
  };
  using A = engine::AspectRatioFitter::AspectMode;
  // The rectangle starts at 300 × 100 in a 1334 × 750 parent. Fitting a ratio of 1 is limited by
  // the height, 750; a ratio of 4 is limited by the width, 1334 / 4 = 333.5. Enveloping takes the
  // larger side instead, so it overflows the parent vertically. None leaves the size alone
  // whatever the ratio.
  const std::vector<Case> cases = {
      {A::WidthControlsHeight, 2, {300, 150}}, {A::HeightControlsWidth, 2, {200, 100}},
      {A::FitInParent, 1, {750, 750}},         {A::EnvelopeParent, 1, {1334, 1334}},
      {A::FitInParent, 4, {1334, 333.5f}},     {A::None, 3, {300, 100}},
  };
  for (const auto& k : cases) {
    auto go = rect("Fitted", *c, {.size = {300, 100}});
    auto fitter = go->addComponent<engine::AspectRatioFitter>();
    fitter->setAspectRatio(k.ratio);
    fitter->setAspectMode(k.mode);
    EXPECT_NEAR(rt(*go).rect().width, k.expected.x, 1e-3) << static_cast<int>(k.mode);
    EXPECT_NEAR(rt(*go).rect().height, k.expected.y, 1e-3) << static_cast<int>(k.mode);
  }
  // Width controls height, and keeps doing so when the width changes.
  auto go = rect("Follows", *c, {.size = {300, 100}});
  auto fitter = go->addComponent<engine::AspectRatioFitter>();
  fitter->setAspectRatio(3);
  fitter->setAspectMode(A::WidthControlsHeight);
  // The old height of 100 is passed back in, so only the fitter can bring it to 600 / 3 = 200, and
  // it must do so within this call.
  rt(*go).setSizeDelta({600, rt(*go).sizeDelta().y});
  EXPECT_NEAR(rt(*go).rect().height, 200, 1e-3);
}

TEST_F(UiTest, CanvasGroupsCombineUpTheTree) {
  auto c = canvas();
  auto outer = rect("Outer", *c);
  auto inner = rect("Inner", *outer);
  auto leaf = rect("Leaf", *inner);
  auto g1 = outer->addComponent<engine::CanvasGroup>();
  auto g2 = inner->addComponent<engine::CanvasGroup>();
  g1->alpha = 0.5f;
  g2->alpha = 0.4f;
  // Alphas multiply up the tree: 0.5 · 0.4 = 0.2.
  EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(*leaf), 0.2f);
  g1->interactable = false;
  g2->blocksRaycasts = false;
  // One refusal anywhere above the leaf is enough: the outer group stops interaction, the inner
  // one raycasts. A group has no effect on its ancestors, so the outer object still allows
  // raycasts.
  EXPECT_FALSE(engine::CanvasGroup::allowsInteraction(*leaf));
  EXPECT_FALSE(engine::CanvasGroup::allowsRaycasts(*leaf));
  EXPECT_TRUE(engine::CanvasGroup::allowsRaycasts(*outer));
  // Cuts the leaf off from the outer group, whose alpha and interactable no longer count.
  g2->ignoreParentGroups = true;
  g2->blocksRaycasts = true;
  EXPECT_TRUE(engine::CanvasGroup::allowsInteraction(*leaf));
  EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(*leaf), 0.4f);
  // A disabled group drops out entirely, its ignoreParentGroups included, so the outer alpha of
  // 0.5 applies again.
  g2->setEnabled(false);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(*leaf), 0.5f);
}

TEST_F(UiTest, SceneFilesAuthorRectanglesAndCanvases) {
  // Exactly twice the reference size on both axes, so the scale is 2 whichever axis is matched;
  // the JSON does not set the match.
  engine::Screen::setResolution(2668, 1500);
  const auto objects = nlohmann::json::parse(R"([
    {"name": "Canvas", "components": [
       {"type": "Canvas", "fields": {"sortingOrder": 3}},
       {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1334, 750]}}],
     "children": [
       {"name": "Bar", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "sizeDelta": [0, 80], "anchoredPosition": [0, -10]}},
          {"type": "CanvasGroup", "fields": {"alpha": 0.25, "blocksRaycasts": false}}]}]}
  ])");
  auto roots = engine::SceneBuilder::build(objects, "ui-test");
  ASSERT_EQ(roots.size(), 1u);
  auto root = engine::instantiate(*roots[0]);  // into the scene: awake runs
  ASSERT_TRUE(root);
  frame();
  auto bar = engine::GameObject::find("Canvas(Clone)/Bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(root->getComponent<engine::Canvas>()->sortingOrder, 3);
  EXPECT_NEAR(root->getComponent<engine::Canvas>()->scaleFactor(), 2, 1e-5);
  // 80 units high, 10 below the top, the whole width: in pixels twice that.
  expectBox(worldBox(*bar), {0, 1500 - 20 - 160, 2668, 1500 - 20});
  EXPECT_FLOAT_EQ(bar->getComponent<engine::CanvasGroup>()->alpha, 0.25f);
}

}  // namespace
