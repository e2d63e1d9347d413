/*
 * Builds small scenes in the engine, rasterizes them into a picture and checks the resulting
 * pixels: positions, drawing order, alpha, sprites, text and cameras. Scenes on a screen canvas
 * are laid out in pixels from the lower left, while picture rows count from the top, so expected
 * rectangles are converted before ink is counted in them. UI scenes need a frame before drawing,
 * because layout and meshes are rebuilt at its end. Tests that loop over cases reset the engine
 * before each one, so nothing from the previous case is left in the picture, and then register the
 * UI component types again where the scene uses them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/AssetBundle.h"
#include "engine/AssetBundleWriter.h"
#include "engine/SceneBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "snapshot/SceneRasterizer.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/snapshot/PictureProbe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "ui/HoleMask.h"
#include "ui/ImageNum.h"
#include "ui/PolyganImage.h"

namespace {

using snapshot::Rgba;
using snapshottest::Box;
using snapshottest::count;
using snapshottest::inked;
using snapshottest::near;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
// Must equal the height of the picture the rasterizer returns, which the first test checks. The
// literal rows in the checks below follow from it too: world row 9 is picture row 750 - 1 - 9 =
// 740.
constexpr int kScreenHeight = 750;

// Anchored at the canvas's lower left, so that world space is screen pixels from there.
uitest::Place lowerLeft(engine::Vector2 position, engine::Vector2 size) {
  // With both anchors on one point the size is the rectangle's own and does not depend on the
  // parent's, and with the pivot at the same corner the position is that of the lower left corner.
  return {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .position = position,
          .size = size};
}

// The picture rows and columns of a screen rectangle given from the lower left.
Box onPicture(int x, int y, int w, int h) {
  // Flips the vertical axis. The lower left rectangle (100, 50) of 100 x 50 becomes columns 100 to
  // 200 and rows 750 - 100 = 650 to 750 - 50 = 700. The end column and row are exclusive, so the
  // box holds exactly w * h pixels.
  return {x, kScreenHeight - (y + h), x + w, kScreenHeight - y};
}

// Adds to the UI fixture a rasterizer and short ways to place an image or a label. The rasterizer
// lives as long as the test, so in tests with several cases it draws several scenes, with engine
// resets between them.
class SceneRasterizerTest : public uitest::UiTest {
 protected:
  std::shared_ptr<engine::Image> image(engine::GameObject& parent, engine::Vector2 position,
                                       engine::Vector2 size, engine::Color color,
                                       const std::string& name = "Image") {
    // The position counts from the parent's lower left corner, so it is a screen position only
    // when the parent starts at the screen's corner, as a canvas or a group stretched over it
    // does.
    auto go = rect(name, parent, lowerLeft(position, size));
    auto img = go->addComponent<engine::Image>();
    img->setColor(color);
    return img;
  }
  // A fresh scene holding one green 32-pixel "Hello, world" in the 400 x 120 box at (300, 300).
  std::shared_ptr<engine::GameObject> helloLabel(engine::TextAnchor alignment) {
    // The reset comes first, so that a label from an earlier case adds no ink; the types are
    // registered again before the canvas and the text are made. Anything the caller built before
    // this call is not part of the new scene.
    engine::Engine::reset();
    engine::registerUiComponents();
    auto root = canvas();
    auto go = rect("Label", *root, lowerLeft({300, 300}, {400, 120}));
    auto text = go->addComponent<engine::Text>();
    text->setText("Hello, world");
    text->setFontSize(32);
    text->setAlignment(alignment);
    text->setColor({0, 1, 0, 1});
    return go;
  }
  // Use this for scenes with UI. Effects, sprites and colours must be set before the call, since
  // the frame it runs is what brings them into the meshes.
  snapshot::Picture draw() {
    frame();  // layout and meshes are rebuilt at the end of the frame
    return rasterizer.draw();
  }
  snapshot::SceneRasterizer rasterizer;
};

// The first count accepts only pure red, so a blended or shifted edge lowers it below 5000. The
// second counts ink of whatever colour over the whole picture, so the two together leave no room
// for a stray pixel.
TEST_F(SceneRasterizerTest, ImageFillsExactlyItsRectangle) {
  auto root = canvas();
  image(*root, {100, 50}, {100, 50}, {1, 0, 0, 1});
  const auto p = draw();
  ASSERT_EQ(p.width(), 1334);
  ASSERT_EQ(p.height(), 750);
  const Box rect = onPicture(100, 50, 100, 50);
  EXPECT_EQ(count(p, rect, [](const Rgba& c) { return c == kRed; }), 100 * 50);
  EXPECT_EQ(count(p, snapshottest::whole(p), inked), 100 * 50) << "ink outside the rectangle";
}

// Guards against work that recurses once per level, which could exhaust the stack at this depth.
TEST_F(SceneRasterizerTest, AnImageAHundredThousandLevelsDownIsDrawn) {
  auto root = canvas();
  engine::GameObject* level = root.get();
  std::vector<std::shared_ptr<engine::GameObject>> chain;
  for (int i = 0; i < 100000; ++i) {
    // Only the outermost level is shifted by 100; the others sit on their parent's lower left
    // corner. The offsets therefore add up to 100 and the deepest image lies at (100, 0).
    chain.push_back(rect("Level", *level, lowerLeft({i == 0 ? 100.f : 0.f, 0}, {100, 50})));
    level = chain.back().get();
  }
  level->addComponent<engine::Image>()->setColor({1, 0, 0, 1});
  const auto p = draw();
  EXPECT_EQ(count(p, onPicture(100, 0, 100, 50), [](const Rgba& c) { return c == kRed; }),
            100 * 50);
  EXPECT_EQ(count(p, snapshottest::whole(p), inked), 100 * 50);
}

TEST_F(SceneRasterizerTest, LaterSiblingsAndHigherCanvasesDrawInFront) {
  // Two canvases, the first enabled drawn in front by its sorting order; inside one canvas,
  // the later sibling covers the earlier.
  auto front = canvas("Front");
  front->getComponent<engine::Canvas>()->sortingOrder = 5;
  image(*front, {0, 0}, {50, 50}, {1, 0, 0, 1});
  auto back = canvas("Back");
  image(*back, {0, 0}, {100, 100}, {0, 0, 1, 1});
  image(*back, {80, 80}, {100, 100}, {0, 1, 0, 1});
  const auto p = draw();
  // The three points are picked where the wrong order would show. World (10, 9) is in both red and
  // blue, so the sorting order decides; (60, 49) is past the 50-pixel red square, so blue shows;
  // (90, 89) is in both blue and green, so sibling order decides.
  EXPECT_EQ(p.pixel(10, 740), kRed);
  EXPECT_EQ(p.pixel(60, 700), kBlue);
  EXPECT_EQ(p.pixel(90, 660), (Rgba{0, 255, 0, 255}));
}

// The alphas of all enclosing groups and of the colour are multiplied: 0.5 * 0.5 * 1 * 255 =
// 63.75, so 64. The tolerance of 1 allows for rounding on the way.
TEST_F(SceneRasterizerTest, CanvasGroupAlphaMultipliesTheGraphicsAlpha) {
  struct Case {
    std::vector<float> groups;  // from the outermost
    float colorAlpha;
    int alpha;
  };
  const std::vector<Case> cases{
      {{}, 1, 255}, {{0.5f}, 1, 128}, {{0.5f, 0.5f}, 1, 64}, {{0.5f}, 0.5f, 64}, {{0}, 1, 0}};
  for (const auto& c : cases) {
    engine::Engine::reset();
    engine::registerUiComponents();
    auto root = canvas();
    engine::GameObject* parent = root.get();
    std::vector<std::shared_ptr<engine::GameObject>> keep;
    for (float a : c.groups) {
      // Anchors at opposite corners with a zero size stretch the group over its parent, so the
      // image stays at the screen's corner however many groups enclose it.
      auto g = rect("Group", *parent, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
      g->addComponent<engine::CanvasGroup>()->alpha = a;
      parent = g.get();
      keep.push_back(g);
    }
    image(*parent, {0, 0}, {20, 20}, {1, 0, 0, c.colorAlpha});
    const auto p = draw();
    EXPECT_NEAR(p.pixel(10, 740).a, c.alpha, 1) << c.groups.size() << " groups";
    if (c.alpha > 0) {
      // Red stays at 255 under partial alpha because pixel() returns colour not multiplied by
      // alpha. With alpha 0 there is no colour left to compare, hence the condition.
      EXPECT_EQ(p.pixel(10, 740).r, 255);
    }
  }
}

TEST_F(SceneRasterizerTest, HoleMaskLeavesItsHoleTransparent) {
  auto root = canvas();
  auto maskGo = rect("Mask", *root, lowerLeft({100, 100}, {400, 200}));
  auto mask = maskGo->addComponent<HoleMask>();
  mask->setColor({0, 0, 0, 0.75f});
  // The target has no graphic of its own, so ink found in the hole could only come from the mask.
  // It lies wholly within the mask's rectangle, which is why its full 60 x 40 is subtracted below.
  auto target = rect("Target", *root, lowerLeft({200, 150}, {60, 40}));
  // Runs the layout once, so the target already has its place when the mask is given it. The frame
  // inside draw() then rebuilds the mask with the hole.
  frame();
  mask->SetTarget(target->getComponent<engine::RectTransform>());
  const auto p = draw();
  const Box hole = onPicture(200, 150, 60, 40);
  EXPECT_EQ(count(p, hole, inked), 0);
  const Box frameBox = onPicture(100, 100, 400, 200);
  // 0.75 * 255 = 191.25 gives alpha 191. Exactly 80000 - 2400 = 77600 such pixels means that the
  // pieces around the hole neither overlap, which would darken them, nor leave gaps.
  EXPECT_EQ(count(p, frameBox, [](const Rgba& c) { return c.a == 191; }), 400 * 200 - 60 * 40);
  EXPECT_EQ(count(p, snapshottest::whole(p), inked), 400 * 200 - 60 * 40);
}

TEST_F(SceneRasterizerTest, PolygonIsDrawnFromItsOwnMeshNotItsRectangle) {
  auto root = canvas();
  // A hexagon around its pivot, in the middle of a 200 x 200 rectangle at (100, 100).
  auto go =
      rect("Polygon", *root,
           {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .position = {200, 200}, .size = {200, 200}});
  auto polygon = go->addComponent<PolyganImage>();
  polygon->setColor({0, 0, 1, 1});
  polygon->DrawPolygon(6);
  const auto p = draw();
  // The rectangle's corners are outside any polygon inscribed in it; its centre is inside.
  EXPECT_EQ(p.pixel(200, 550), kBlue);
  // Each point is one or two pixels inside a corner of the rectangle, which covers columns 100 to
  // 300 and rows 450 to 650. A plain image would have ink at all four.
  for (auto [x, y] : {std::pair{101, 649}, {298, 649}, {101, 451}, {298, 451}})
    EXPECT_EQ(p.pixel(x, y).a, 0) << x << "," << y;
  // A hexagon of radius 100 covers 3√3/2 · 100² ≈ 25981 pixels.
  EXPECT_NEAR(count(p, onPicture(100, 100, 200, 200), inked), 25981, 400);
  EXPECT_EQ(count(p, snapshottest::whole(p), inked),
            count(p, onPicture(100, 100, 200, 200), inked));
}

// Expected colours are the sprite's pixel times the tint, channel by channel. Blue under a red
// tint has no channel in common with it and turns black, while staying opaque.
TEST_F(SceneRasterizerTest, SpriteImageIsMappedOverTheImageAndTinted) {
  // A sprite cut from a two-pixel PNG: its left pixel white, its right blue.
  const std::string png =
      snapshottest::pngBytes(snapshottest::stripes({{255, 255, 255, 255}, kBlue}));
  const engine::Asset record("Stripes", engine::Asset::Kind::Sprite, png, {{"image", "stripes"}});
  // Made once and kept across the engine resets below, so a sprite must remain usable after the
  // scene that showed it is gone.
  auto sprite = engine::Sprite::fromAsset(record);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 2);
  EXPECT_EQ(sprite->height(), 1);
  struct Case {
    engine::Color tint;
    Rgba left, right;
  };
  const std::vector<Case> cases{
      {{1, 1, 1, 1}, {255, 255, 255, 255}, kBlue},
      {{1, 0, 0, 1}, kRed, {0, 0, 0, 255}},
      {{1, 1, 1, 0.5f}, {255, 255, 255, 128}, {0, 0, 255, 128}},
  };
  for (const auto& c : cases) {
    engine::Engine::reset();
    engine::registerUiComponents();
    auto root = canvas();
    auto img = image(*root, {100, 100}, {100, 50}, c.tint);
    img->setSprite(sprite);
    const auto p = draw();
    // Both samples lie 10 pixels in from a side of the 100-pixel image, far from the middle, where
    // scaling two pixels up may blend white into blue. Row 625 is the middle of rows 600 to 650.
    EXPECT_TRUE(near(p.pixel(110, 625), c.left)) << int(p.pixel(110, 625).r);
    EXPECT_TRUE(near(p.pixel(190, 625), c.right)) << int(p.pixel(190, 625).b);
    // Both triangles of the quad are filled, and their shared diagonal leaves no seam.
    EXPECT_EQ(
        count(p, onPicture(100, 100, 100, 50), [&](const Rgba& px) { return px.a < c.left.a - 1; }),
        0);
  }
}

TEST_F(SceneRasterizerTest, TextInkLiesInsideItsRectangleWhereItIsAligned) {
  struct Case {
    engine::TextAnchor alignment;
    bool left, top;  // where the ink sits in the box
  };
  // The two flags are not read for MiddleCenter, which is checked by comparing centres instead.
  const std::vector<Case> cases{{engine::TextAnchor::UpperLeft, true, true},
                                {engine::TextAnchor::LowerRight, false, false},
                                {engine::TextAnchor::MiddleCenter, true, true}};
  for (const auto& c : cases) {
    auto go = helloLabel(c.alignment);
    const auto p = draw();
    const Box box = onPicture(300, 300, 400, 120);
    const Box ink = snapshottest::bounds(p, inked);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.x0, box.x0);
    EXPECT_LE(ink.x1, box.x1);
    EXPECT_GE(ink.y0, box.y0);
    EXPECT_LE(ink.y1, box.y1);
    // A 32-pixel "Hello, world" is far from filling 400 × 120.
    EXPECT_LT(ink.x1 - ink.x0, 300);
    if (c.alignment == engine::TextAnchor::MiddleCenter) {
      EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, (box.x0 + box.x1) / 2.0, 6);
      EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, (box.y0 + box.y1) / 2.0, 8);
    } else {
      // Measures from the edge the text is aligned to. The vertical limit is looser because a line
      // of text reserves room above and below its letters that holds no ink.
      EXPECT_LT(c.left ? ink.x0 - box.x0 : box.x1 - ink.x1, 6);
      EXPECT_LT(c.top ? ink.y0 - box.y0 : box.y1 - ink.y1, 16);
    }
    // Requires fully covered pixels in the exact text colour, so faint edges alone do not pass for
    // text.
    EXPECT_GT(count(p, box, [](const Rgba& px) { return px == Rgba{0, 255, 0, 255}; }), 50);
  }
}

TEST_F(SceneRasterizerTest, TextEffectsOutlineAndRecolourTheText) {
  // A green 32-pixel label, without effects, with a 4-pixel red outline, and turned negative.
  struct Case {
    const char* name;
    bool outline, negative;
  };
  const auto green = [](const Rgba& px) { return px == Rgba{0, 255, 0, 255}; };
  const auto magenta = [](const Rgba& px) { return px == Rgba{255, 0, 255, 255}; };
  const auto red = [](const Rgba& px) {
    return px.r > 200 && px.g < 40 && px.b < 40 && px.a > 200;
  };
  // Filled by the plain case and read by the outlined one, so the plain case has to stay first in
  // the list.
  Box plain;
  for (const Case& c : {Case{"plain", false, false}, Case{"outlined", true, false},
                        Case{"negative", false, true}}) {
    auto go = helloLabel(engine::TextAnchor::MiddleCenter);
    if (c.outline) {
      auto outline = go->addComponent<engine::Outline>();
      outline->effectColor = {1, 0, 0, 1};
      outline->effectDistance = {4, -4};
    }
    // The negative of green (0, 255, 0) is magenta (255, 0, 255), so this case looks for magenta
    // and requires that no pure green is left.
    if (c.negative)
      go->addComponent<engine::UIEffect>()->setEffectMode(engine::UIEffect::EffectMode::Negative);
    const auto p = draw();
    const Box ink = snapshottest::bounds(p, c.negative ? magenta : green);
    ASSERT_FALSE(ink.empty()) << c.name;
    EXPECT_GT(count(p, ink, c.negative ? magenta : green), 50) << c.name;
    if (!c.outline && !c.negative) plain = ink;
    if (c.negative) {
      EXPECT_EQ(count(p, snapshottest::whole(p), green), 0) << c.name;
    }
    const Box outline = snapshottest::bounds(p, red);
    if (!c.outline) {
      // Magenta fails the red test through its blue channel, so the negative label also has to
      // come out without red here.
      EXPECT_TRUE(outline.empty()) << c.name;
      continue;
    }
    // Four copies 4 pixels off on both axes, behind the text: red reaches 4 pixels past the
    // green on every side, and the green is where it was without the outline.
    ASSERT_FALSE(outline.empty());
    EXPECT_NEAR(ink.x0, plain.x0, 1);
    EXPECT_NEAR(ink.x1, plain.x1, 1);
    EXPECT_NEAR(plain.x0 - outline.x0, 4, 1);
    EXPECT_NEAR(outline.x1 - plain.x1, 4, 1);
    EXPECT_NEAR(plain.y0 - outline.y0, 4, 1);
    EXPECT_NEAR(outline.y1 - plain.y1, 4, 1);
  }
}

TEST_F(SceneRasterizerTest, SpriteRenderersOfAnOrthographicCameraDrawInSortingOrder) {
  // 750 pixels over 7.5 units: 100 pixels a unit; a 100-pixel sprite is one unit wide.
  struct Case {
    int redOrder, greenOrder;
    Rgba centre;
  };
  // Red is created first in both cases. With orders 1 and 0 it must still end up in front, which
  // creation order alone would not give.
  const std::vector<Case> cases{{1, 0, kRed}, {0, 1, {0, 255, 0, 255}}};
  for (const auto& c : cases) {
    engine::Engine::reset();
    auto cam = engine::GameObject::create("Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    auto camera = cam->addComponent<engine::Camera>();
    camera->orthographic = true;
    // Half the visible height in units: 2 * 3.75 = 7.5 units over 750 rows.
    camera->orthographicSize = 3.75f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    // Without a texture the sprite is drawn as a plain rectangle in the renderer's colour.
    const auto sprite = engine::Sprite::create(nullptr, {0, 0, 100, 100});
    std::vector<std::shared_ptr<engine::GameObject>> keep;
    for (auto [color, order, x] : {std::tuple{engine::Color{1, 0, 0, 1}, c.redOrder, 0.0f},
                                   std::tuple{engine::Color{0, 1, 0, 1}, c.greenOrder, 0.5f}}) {
      auto go = engine::GameObject::create("Sprite");
      go->transform().setLocalPosition({x, 0, 0});
      auto sr = go->addComponent<engine::SpriteRenderer>();
      sr->sprite = sprite;
      sr->color = color;
      sr->sortingOrder = order;
      keep.push_back(go);
    }
    // Draws without running a frame first, as the scene has no UI whose layout or meshes would
    // need rebuilding.
    const auto p = rasterizer.draw();
    // World x = 0 is column 667, half of 1334. Red covers columns 617 to 717 and green, centred
    // half a unit to the right, 667 to 767. Column 692 is therefore in both, 627 only in red and
    // 757 only in green.
    EXPECT_EQ(p.pixel(667 + 25, 375), c.centre);  // where the two overlap
    EXPECT_EQ(p.pixel(667 - 40, 375), kRed);
    EXPECT_EQ(p.pixel(667 + 90, 375), (Rgba{0, 255, 0, 255}));
    // Counts along a single row through the middle of both sprites. In front, red shows all its
    // 100 columns; behind, green hides the 50 from 667 to 717.
    EXPECT_EQ(p.pixel(5, 5), (Rgba{0, 0, 0, 255}));  // the camera's clear colour
    // Red spans x = -0.5..0.5 units: 100 pixels.
    EXPECT_EQ(count(p, {0, 375, 1334, 376}, [](const Rgba& px) { return px == kRed; }),
              c.redOrder > c.greenOrder ? 100 : 50);
  }
}

TEST_F(SceneRasterizerTest, WorldSpaceCanvasesAreDrawnByTheOrthographicCamerasThatSeeThem) {
  // 750 pixels over 7.5 units: 100 pixels a unit, the origin at the picture's centre.
  struct Case {
    const char* name;
    int cullingMask;
    int expectedRed;  // a 2 x 1 unit image: 200 x 100 pixels
  };
  // A mask of -1 has every bit set and sees all layers. ~(1 << 5) clears only the bit of layer 5,
  // the one the canvas is put on, and then neither the image nor the label may appear.
  for (const Case& c : {Case{"seen", -1, 200 * 100}, Case{"its layer culled", ~(1 << 5), 0}}) {
    engine::Engine::reset();
    engine::registerUiComponents();
    auto cam = engine::GameObject::create("Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    auto camera = cam->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3.75f;
    camera->cullingMask = c.cullingMask;
    auto world = engine::GameObject::create("WorldCanvas");
    world->setLayer(5);
    world->addComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto worldRect = engine::RectTransform::of(*world);  // taken off the screen it was fitted to
    worldRect->setAnchoredPosition({0, 0});
    worldRect->setSizeDelta({4, 2});
    auto img = rect("Image", *world, {.size = {2, 1}})->addComponent<engine::Image>();
    img->setColor({1, 0, 0, 1});
    // Texts in world space are laid out large and scaled down, as fonts are sized in points.
    auto label = rect("Label", *world, {.position = {0, 0.75f}, .size = {300, 50}});
    label->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto text = label->addComponent<engine::Text>();
    text->setText("Hello");
    text->setFontSize(30);  // 30 pixels through this camera
    text->setColor({0, 0, 1, 1});
    const auto p = draw();
    // The image is centred on the origin, at column 667 and row 375. Two units by one are 200 x
    // 100 pixels, so it covers columns 567 to 767 and rows 325 to 425.
    EXPECT_EQ(count(p, {567, 325, 767, 425}, [](const Rgba& px) { return px == kRed; }),
              c.expectedRed)
        << c.name;
    EXPECT_EQ(count(p, snapshottest::whole(p), [](const Rgba& px) { return px == kRed; }),
              c.expectedRed)
        << c.name << ": red outside the image";
    // The label spans 3 x 0.5 units above the image: 300 x 50 pixels, rows 275..325.
    const auto blue = [](const Rgba& px) { return px.b > 128 && px.a > 128 && px.r < 64; };
    const Box ink = snapshottest::bounds(p, blue);
    if (c.expectedRed) {
      ASSERT_FALSE(ink.empty()) << c.name;
      EXPECT_GE(ink.x0, 517);
      EXPECT_LE(ink.x1, 817);
      EXPECT_GE(ink.y0, 275);
      EXPECT_LE(ink.y1, 325);
      EXPECT_GT(ink.y1 - ink.y0, 12) << "a 30-pixel font";
    } else {
      EXPECT_TRUE(ink.empty()) << c.name;
    }
  }
}

// Templates of a bundle name its sprites by {"$asset"}: from the bundle itself or from a
// dependency, drawn with the image's pixels, ImageNum digits included; a name that is not
// there, or that names no sprite, is an error naming it and leaves no sprite.
TEST_F(SceneRasterizerTest, BundleSpritesNamedByTemplatesAreDrawnWithTheirImage) {
  // Both registrations must come before the template is instantiated, since it names its
  // components by type, ImageNum included.
  engine::registerUiComponents();
  ImageNum::registerType();
  lhtest::TempDir dir;
  // Writes a bundle into the temporary directory and loads it back. Failures are reported with
  // EXPECT, because ASSERT cannot be used in a lambda that returns a value; the caller checks the
  // returned bundles before using them.
  const auto write = [&](const std::string& name, std::vector<std::string> deps,
                         std::vector<engine::AssetBundleIndex::Entry> assets,
                         std::map<std::string, std::string> entries) {
    engine::AssetBundleIndex index;
    index.name = name;
    index.dependencies = std::move(deps);
    index.assets = std::move(assets);
    std::string error;
    EXPECT_TRUE(engine::AssetBundleWriter::write(dir.root() + name, index, entries, &error))
        << error;
    auto b = engine::AssetBundle::loadFromFile(dir.root() + name, &error);
    EXPECT_TRUE(b) << error;
    return b;
  };
  using K = engine::AssetBundleIndex::Kind;
  // A two-pixel sheet, white then blue; the coin is its right (blue) pixel.
  const std::string png =
      snapshottest::pngBytes(snapshottest::stripes({{255, 255, 255, 255}, kBlue}));
  auto common =
      write("common.ab", {},
            {{"sheet", K::Image, "assets/sheet.png", {}},
             {"coin", K::Sprite, "", {{"image", "sheet"}, {"x", 1}, {"width", 1}, {"height", 1}}},
             {"motd", K::Text, "assets/motd.txt", {}}},
            {{"assets/sheet.png", png}, {"assets/motd.txt", "hi"}});
  // A 100 x 50 rectangle whose lower left corner is at (x, 100), so rows 600 to 650 of the
  // picture. The callers' x values are 200 apart, which keeps the images from overlapping.
  const auto place = [](int x, const char* extra) {
    return nlohmann::json::parse(R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [)" +
                                 std::to_string(x) + ", 100]" + extra + "}}");
  };
  // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an object
  // and other lists become arrays. Adding or dropping a pair of braces here can therefore change
  // the kind of value without a compile error.
  nlohmann::json hud = {
      {"name", "Hud"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {{{"name", "Coin"},
         {"components",
          {place(100, ""), {{"type", "Image"}, {"fields", {{"sprite", {{"$asset", "coin"}}}}}}}}},
        {{"name", "Missing"},
         {"components",
          {place(300, ""), {{"type", "Image"}, {"fields", {{"sprite", {{"$asset", "nope"}}}}}}}}},
        {{"name", "Text"},
         {"components",
          {place(500, ""), {{"type", "Image"}, {"fields", {{"sprite", {{"$asset", "motd"}}}}}}}}},
        {{"name", "Score"},
         {"components",
          {nlohmann::json::parse(R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0],
              "anchorMax": [1, 1], "sizeDelta": [0, 0]}})"),
           {{"type", "ImageNum"},
            {"fields",
             {{"numSprites", nlohmann::json::array({{{"$asset", "coin"}}, {{"$asset", "sheet"}}})},
              {"baseNumImage", {{"$ref", "Hud/Score/Digit"}}}}}}}},
         {"children",
          {{{"name", "Digit"}, {"components", {place(700, ""), {{"type", "Image"}}}}}}}}}}};
  auto ui = write("ui.ab", {"common.ab"}, {{"Hud", K::Template, "assets/Hud.prefab.json", {}}},
                  {{"assets/Hud.prefab.json", hud.dump()}});
  ASSERT_TRUE(common && ui);
  // Starts capturing before the template is instantiated, as that is when asset names are resolved
  // and the two errors are logged.
  lhtest::LogCapture log;
  auto root = engine::instantiateAsset(*ui->loadAsset("Hud"));
  ASSERT_TRUE(root);
  EXPECT_TRUE(log.contains("no asset \"nope\" in bundle ui.ab or its dependencies"));
  EXPECT_TRUE(log.contains("asset \"motd\" is a text, not a sprite or image"));
  auto image = [&](const char* path) -> std::shared_ptr<engine::Image> {
    // The search starts below the root, so the leading "Hud/" of four characters is cut off:
    // "Hud/Coin" is looked up as "Coin".
    engine::Transform* t = root->transform().find(std::string_view(path).substr(4));
    return t ? t->gameObject()->getComponent<engine::Image>() : nullptr;
  };
  for (const char* path : {"Hud/Coin", "Hud/Missing", "Hud/Text"}) ASSERT_TRUE(image(path)) << path;
  // A name that cannot be resolved costs only the sprite: the object and its Image component are
  // still there, as the loop above checked.
  EXPECT_FALSE(image("Hud/Missing")->sprite());
  EXPECT_FALSE(image("Hud/Text")->sprite());
  ASSERT_TRUE(image("Hud/Coin")->sprite());
  // The digit picks the entry of numSprites at its index, so "1" takes the second, the sheet, and
  // not the coin. The sheet is listed as an image rather than a sprite, so this also covers using
  // a whole image as one.
  root->transform().find("Score")->gameObject()->getComponent<ImageNum>()->SetNum("1");
  const auto p = draw();
  EXPECT_TRUE(near(p.pixel(150, 625), kBlue))
      << int(p.pixel(150, 625).r) << "," << int(p.pixel(150, 625).b);  // the blue pixel
  // The digit occupies columns 700 to 800, so the samples fall in the sheet's white left half and
  // its blue right half. The coin would be blue at both.
  EXPECT_TRUE(near(p.pixel(710, 625), {255, 255, 255, 255}));          // digit 1 is the whole sheet
  EXPECT_TRUE(near(p.pixel(790, 625), kBlue));
}

}  // namespace
