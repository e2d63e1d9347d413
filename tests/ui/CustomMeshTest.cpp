/*
 * Checks the vertices, indices and clickable area that PolyganImage and HoleMask produce against
 * positions worked out in the tests. A test puts a widget on a canvas, changes it, runs a frame so
 * that the mesh is rebuilt, and then reads mesh(). Fields of the polygon written directly are
 * followed by setVerticesDirty() or DrawPolygon() before that frame. The mask tests derive from
 * the polygon fixture to share its registration and expectNear(). A small component resizes
 * rectangles late in the frame, which shows that the mesh takes the final size and not the one
 * seen during the update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/HoleMask.h"
#include "ui/PolyganImage.h"
#include "ui/WidgetComponents.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class CustomMeshTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerWidgetComponents();
  }

  std::shared_ptr<PolyganImage> polygon(uitest::Place p = {}) {
    auto c = canvas();
    auto go = rect("Polygon", *c, p);
    auto img = go->addComponent<PolyganImage>();
    frame();  // start, then the per-frame size; the mesh is built at the end of the frame
    return img;
  }

  // x and y get a tolerance because the corners come from float sines and cosines; z is compared
  // exactly, as these meshes are flat.
  static void expectNear(const Vector3& got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_EQ(got.z, 0) << what;
  }
};

// Corner i of a polygon with radius r (negative: opposite the angle's direction).
Vector2 corner(float r, float degrees) {
  // The factor is pi / 180. For r = -50 and 120 degrees, cos is -0.5 and sin 0.8660, which gives
  // (25, -43.3013).
  const float rad = degrees * 0.017453292f;
  return {r * std::cos(rad), r * std::sin(rad)};
}

TEST_F(CustomMeshTest, DefaultPolygonIsAFilledTriangleQuadByQuad) {
  auto img = polygon();
  const auto& mesh = img->mesh();
  EXPECT_EQ(img->size, 100);
  ASSERT_EQ(img->VerticesDistances, (std::vector<float>{1, 1, 1, 1}));  // reset to sides + 1
  // Four vertices for each of sides + 1 quads: 4 * (3 + 1) = 16.
  ASSERT_EQ(mesh.vertices.size(), 16u);
  // Quad i: previous corner, corner i, centre, centre; radius -pivot.x * size = -50.
  Vector2 prev{0, 0};
  // Corner 3 lies at 360 degrees and closes the shape on corner 0. Quad 0 has no previous corner
  // and starts at the centre, so it covers no area; quads 1 to 3 fill the triangle.
  for (int i = 0; i <= 3; ++i) {
    const Vector2 c = corner(-50, 120.0f * i);
    expectNear(mesh.vertices[4 * i + 0].position, prev, "p0");
    expectNear(mesh.vertices[4 * i + 1].position, c, "p1");
    expectNear(mesh.vertices[4 * i + 2].position, {0, 0}, "p2");
    expectNear(mesh.vertices[4 * i + 3].position, {0, 0}, "p3");
    prev = c;
  }
  expectNear(mesh.vertices[1].position, {-50, 0}, "first corner on the far side of angle 0");
  expectNear(mesh.vertices[5].position, {25, -43.3013f}, "corner at 120 degrees");
  const std::vector<Vector2> uvs{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh.vertices[8 + i].uv0, uvs[i]);
  EXPECT_EQ(mesh.indices.size(), 24u);
  // Entries 6 to 11 belong to quad 1, whose vertices start at 4. Vertices 6 and 7 both lie on the
  // centre when filled, so the second triangle, 6 7 4, has no area.
  EXPECT_EQ((std::vector<int>(mesh.indices.begin() + 6, mesh.indices.begin() + 12)),
            (std::vector<int>{4, 5, 6, 6, 7, 4}));
}

TEST_F(CustomMeshTest, OutlineRingsUseThicknessAndPulledCorners) {
  // The uneven pivot and sides show which values make the radius: pivot.x times the smaller side
  // is 25, while pivot.y times that side, or pivot.x times the width, would be 50.
  auto img = polygon({.pivot = {0.25f, 0.5f}, .size = {200, 100}});
  img->fill = false;
  img->thickness = 10;
  img->DrawPolygon(4, {1, 0.5f, 1, 0.5f}, 90);
  frame();
  const auto& mesh = img->mesh();
  ASSERT_EQ(mesh.vertices.size(), 20u);
  // size = 100 (the smaller side), radius -0.25 * 100 * d, inner radius thickness + radius.
  const float d[5] = {1, 0.5f, 1, 0.5f, 1};
  Vector2 prevOuter{0, 0}, prevInner{0, 0};
  for (int i = 0; i <= 4; ++i) {
    // For d = 0.5 the outer radius is -12.5 and the inner one 10 - 12.5 = -2.5. The radii are
    // negative, so adding the thickness moves the inner ring towards the centre.
    const float r = -25 * d[i];
    const Vector2 outer = corner(r, 90.0f * i + 90);
    const Vector2 inner = corner(10 + r, 90.0f * i + 90);
    expectNear(mesh.vertices[4 * i + 0].position, prevOuter, "p0");
    expectNear(mesh.vertices[4 * i + 1].position, outer, "p1");
    expectNear(mesh.vertices[4 * i + 2].position, inner, "p2");
    expectNear(mesh.vertices[4 * i + 3].position, prevInner, "p3");
    prevOuter = outer;
    prevInner = inner;
  }
}

TEST_F(CustomMeshTest, ThicknessIsClampedToHalfTheSizeAndRotationAdapts) {
  auto img = polygon();
  img->fill = false;
  img->thickness = 80;
  img->rotAdapt = true;
  // The frame after this writes the corrected values back into the fields: the thickness of 80
  // becomes 50, half of the size of 100.
  img->setVerticesDirty();
  frame();
  EXPECT_EQ(img->thickness, 50);
  EXPECT_EQ(img->rotation, 270);
  const auto& mesh = img->mesh();
  // Inner radius 50 - 50: every inner point is the centre.
  for (int i = 0; i <= 3; ++i) expectNear(mesh.vertices[4 * i + 2].position, {0, 0}, "inner");
  // corner(-50, 270) is (0, 50), so the adapted triangle points up.
  expectNear(mesh.vertices[1].position, corner(-50, 270), "rotated first corner");
}

TEST_F(CustomMeshTest, DrawPolygonRejectsDistancesOfTheWrongLength) {
  auto img = polygon();
  img->DrawPolygon(5);
  EXPECT_EQ(img->VerticesDistances.size(), 6u);
  lhtest::LogCapture log;
  // Three distances do not fit five sides, so the call logs and leaves the six existing distances
  // alone.
  img->DrawPolygon(std::vector<float>{1, 1, 1});
  EXPECT_TRUE(log.has("PolyganImage_DrawPolygon_顶点边数不符"));
  EXPECT_EQ(img->VerticesDistances, (std::vector<float>(6, 1)));
  // With sides given, the sides change even though the distances do not fit.
  img->DrawPolygon(4, {0.5f, 0.5f}, 45);
  // The call is applied in part: the sides become 4, but the rotation of 45 and the two distances
  // are dropped. The six distances of the five-sided shape stay until the next mesh build.
  EXPECT_EQ(img->sides, 4);
  EXPECT_EQ(img->rotation, 0);
  EXPECT_EQ(img->VerticesDistances.size(), 6u);
  frame();
  EXPECT_EQ(img->mesh().vertices.size(), 20u);  // the mesh resets the distances to 4 + 1
}

TEST_F(CustomMeshTest, DegenerateSideCountsBuildNoMesh) {
  auto img = polygon();
  for (int sides : {0, -1}) {
    img->sides = sides;
    img->setVerticesDirty();
    frame();
    EXPECT_TRUE(img->mesh().vertices.empty()) << sides;
  }
  lhtest::LogCapture log;
  img->DrawPolygon(PolyganImage::kMaxSides + 1);
  // The refused count leaves the value that the loop above wrote last.
  EXPECT_EQ(img->sides, -1);
  EXPECT_FALSE(log.lines().empty());
}

// Resizes a rectangle in the late update, after the widgets' own update of the frame.
class LateResizer : public engine::ComponentOf<LateResizer> {
 public:
  // Applied in every late update, so it has to be set before the next frame; left at its default
  // it would set the size delta to zero.
  engine::Vector2 to{0, 0};
  void lateUpdate() override {
    if (auto rt = engine::RectTransform::of(*gameObject())) rt->setSizeDelta(to);
  }
};

// The mesh is built for the rectangle as it is when the mesh is built, whoever resized it.
TEST_F(CustomMeshTest, PolygonFollowsARectangleResizedAfterItsUpdate) {
  struct Case {
    const char* how;
    bool byLayout;
  };
  for (const Case& c : {Case{"layout group", true}, Case{"late update", false}}) {
    // Each case starts from a reset engine and builds its own canvas, so the registrations are
    // made again here.
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
    registerWidgetComponents();
    auto root = canvas();
    std::shared_ptr<engine::GameObject> cell;
    if (c.byLayout) {
      auto row = rect("Row", *root, {.size = {200, 200}});
      auto group = row->addComponent<engine::HorizontalLayoutGroup>();
      group->childControlWidth = group->childControlHeight = false;
      cell = rect("Cell", *row, {.size = {100, 100}});
      frame();
      // Grown after this frame's update; the group lays the cell out at the end of the frame.
      group->childControlWidth = group->childControlHeight = true;
      // The only cell of a 200 x 200 row is given all of it, so its width goes from 100 to 200.
      group->childForceExpandWidth = group->childForceExpandHeight = true;
      group->setDirty();
    } else {
      cell = rect("Cell", *root, {.size = {100, 100}});
    }
    auto img = cell->addComponent<PolyganImage>();
    frame();
    // The image has already been through a frame at 100 x 100, so a mesh that missed the resize
    // would still have radius 50.
    if (!c.byLayout) cell->addComponent<LateResizer>()->to = {200, 200};
    for (int i = 0; i < 30; ++i) frame();
    // Checked before the mesh, so that a resize that did not happen is not taken for a stale mesh.
    ASSERT_EQ(rt(*cell).rect().width, 200) << c.how;
    ASSERT_EQ(img->mesh().vertices.size(), 16u) << c.how;
    expectNear(img->mesh().vertices[1].position, {-100, 0}, c.how);  // radius 100, not 50
  }
}

class HoleMaskTest : public CustomMeshTest {
 protected:
  void SetUp() override {
    CustomMeshTest::SetUp();
    root = canvas();
    // A 400 x 200 mask, pivot at its lower left quarter, in the middle of the 1334 x 750 screen.
    maskGo = rect("Mask", *root, {.pivot = {0.25f, 0.25f}, .size = {400, 200}});
    mask = maskGo->addComponent<HoleMask>();
    targetGo = rect("Target", *root, {.position = {50, 20}, .size = {60, 40}});
    frame();
  }
  std::shared_ptr<engine::RectTransform> target() {
    return targetGo->getComponent<engine::RectTransform>();
  }
  std::shared_ptr<engine::GameObject> root, maskGo, targetGo;
  std::shared_ptr<HoleMask> mask;
};

TEST_F(HoleMaskTest, FrameAroundTheTargetVertexByVertex) {
  mask->setColor({1, 0.5f, 0.2f, 1});
  mask->SetTarget(target());
  frame();
  // The target spans (20..80, 0..40) around the screen centre; the mask's pivot is there too.
  EXPECT_EQ(mask->_targetMin, Vector3(20, 0, 0));
  EXPECT_EQ(mask->_targetMax, Vector3(80, 40, 0));
  const auto& mesh = mask->mesh();
  // Outer corners first, then those of the hole, each ring clockwise from the top left.
  const std::vector<Vector2> want{{-100, 150}, {300, 150}, {300, -50}, {-100, -50},
                                  {20, 40},    {80, 40},   {80, 0},    {20, 0}};
  ASSERT_EQ(mesh.vertices.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    expectNear(mesh.vertices[i].position, want[i], "vertex");
    // 0.5 * 255 = 127.5 rounds up to 128, and 0.2 * 255 is 51.
    EXPECT_EQ(mesh.vertices[i].color, (engine::Color32{255, 128, 51, 255}));
    EXPECT_EQ(mesh.vertices[i].uv0, Vector2(0, 0));
  }
  // Two triangles for each of the four bands between the outer corners 0 to 3 and the hole corners
  // 4 to 7, top band first. No triangle uses hole corners alone, which keeps the hole open.
  EXPECT_EQ(mesh.indices, (std::vector<int>{4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6,
                                            6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4}));
}

TEST_F(HoleMaskTest, ClicksPassOnlyThroughTheHole) {
  const Vector2 centre{667, 375};
  struct Case {
    Vector2 offset;
    bool hitsMask;
  };
  const std::vector<Case> cases{{{50, 20}, false},  // middle of the hole
                                {{21, 1}, false},
                                {{19, 20}, true},
                                {{50, 41}, true},
                                {{-90, -40}, true}};
  for (const auto& c : cases) EXPECT_TRUE(mask->isRaycastLocationValid(centre + c.offset));
  // No frame runs between this call and the checks, so the hole must count for clicks at once,
  // without waiting for a mesh build.
  mask->SetTarget(target());
  for (const auto& c : cases)
    EXPECT_EQ(mask->isRaycastLocationValid(centre + c.offset), c.hitsMask)
        << c.offset.x << "," << c.offset.y;
  mask->SetTarget(nullptr);
  for (const auto& c : cases) EXPECT_TRUE(mask->isRaycastLocationValid(centre + c.offset));
}

TEST_F(HoleMaskTest, OuterFrameFollowsTheRectangleResizedLate) {
  mask->SetTarget(target());
  frame();
  maskGo->addComponent<LateResizer>()->to = {600, 300};
  frame();
  frame();
  const auto& mesh = mask->mesh();
  ASSERT_EQ(mesh.vertices.size(), 8u);
  // The pivot stays at a quarter, so 600 x 300 spans -150..450 by -75..225.
  expectNear(mesh.vertices[0].position, {-150, 225}, "top left of 600 x 300");
  expectNear(mesh.vertices[2].position, {450, -75}, "bottom right of 600 x 300");
}

TEST_F(HoleMaskTest, SameTargetDoesNotRebuildAndNoTargetIsAPlainRectangle) {
  mask->SetTarget(target());
  frame();
  // Counting builds, not comparing vertices, is what reveals a needless rebuild, since that would
  // give the same mesh.
  const long long builds = mask->meshBuilds();
  mask->SetTarget(target());
  frame();
  EXPECT_EQ(mask->meshBuilds(), builds);

  mask->SetTarget(nullptr);
  frame();
  EXPECT_EQ(mask->meshBuilds(), builds + 1);
  const auto& mesh = mask->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // The plain rectangle starts at the bottom left, unlike the frame with a hole, so vertex 2 is
  // the top right here.
  expectNear(mesh.vertices[0].position, {-100, -50}, "plain rectangle");
  expectNear(mesh.vertices[2].position, {300, 150}, "plain rectangle");
}

}  // namespace
