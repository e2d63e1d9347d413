/*
 * Checks the meshes that UI graphics build: positions, colours and texture coordinates, when a
 * rebuild happens, and what effects on the same object do to the result. Most tests put a graphic
 * on a canvas, set its properties and read mesh(), which brings a changed graphic up to date by
 * itself; only the rebuild test runs frames. Positions are relative to the pivot, and a quad lists
 * its corners as bottom left, top left, top right, bottom right. The helpers beneath the graphics
 * and graphics authored in scene JSON are tested too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/AssetBundle.h"
#include "engine/SceneBuilder.h"
#include "engine/ui/GraphicRebuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/VertexHelper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MemoryHighWater.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using uitest::Place;
using uitest::UiTest;

// Keeps the vertex order, so one comparison checks both the corners and their sequence.
std::vector<Vector3> positions(const engine::UIMesh& m) {
  std::vector<Vector3> out;
  for (const auto& v : m.vertices) out.push_back(v.position);
  return out;
}

TEST(Color32Test, ChannelsAreClampedAndRounded) {
  struct Case {
    float in;
    int out;
  };
  // Values are clamped to 0..1, scaled by 255 and rounded to the nearest: 0.5 gives 127.5 and so
  // 128, 0.999 gives 254.7 and so 255, 0.001 gives 0.255 and so 0.
  for (const auto& k : std::vector<Case>{{0, 0},
                                         {1, 255},
                                         {2, 255},
                                         {-1, 0},
                                         {0.5f, 128},
                                         {0.2f, 51},
                                         {0.999f, 255},
                                         {0.001f, 0}})
    EXPECT_EQ(Color32::from({k.in, 0, 0, 1}).r, k.out) << k.in;
}

TEST(VertexHelperTest, QuadsAndTrianglesIndexTheVertices) {
  engine::VertexHelper vh;
  engine::UIVertex quad[4];
  // Each corner's x is its own index, so an entry of the triangle stream can be traced back to its
  // vertex.
  for (int i = 0; i < 4; ++i) quad[i].position = {float(i), 0, 0};
  vh.addUIVertexQuad(quad);
  // The second quad's indices must be moved up by the 4 vertices already there, so 0, 1, 2 becomes
  // 4, 5, 6.
  vh.addUIVertexQuad(quad);
  EXPECT_EQ(vh.currentVertCount(), 8);
  EXPECT_EQ(vh.mesh().indices, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  EXPECT_FALSE(vh.addTriangle(0, 1, 8));  // no vertex 8
  // The refused triangle left nothing behind: two quads of 6 indices each are still 12.
  EXPECT_EQ(vh.currentIndexCount(), 12);
  const auto stream = vh.triangleStream();
  ASSERT_EQ(stream.size(), 12u);
  // The stream holds one vertex per index. Entry 5 is the last index of the first quad, which is
  // 0, so its x is 0.
  EXPECT_EQ(stream[5].position.x, 0);
  vh.clear();
  EXPECT_EQ(vh.currentVertCount(), 0);
  EXPECT_EQ(vh.currentIndexCount(), 0);
}

TEST_F(UiTest, ImageMeshCoversItsRectangleInItsColour) {
  auto c = canvas();
  auto go = rect("Image", *c, {.pivot = {0.25f, 0.5f}, .size = {100, 50}});
  auto image = go->addComponent<engine::Image>();
  image->setColor({1, 0.5f, 0, 1});
  const auto& mesh = image->mesh();
  // The pivot splits the width of 100 into 25 to the left and 75 to the right, and the height of
  // 50 into 25 each way.
  EXPECT_EQ(positions(mesh),
            (std::vector<Vector3>{{-25, -25, 0}, {-25, 25, 0}, {75, 25, 0}, {75, -25, 0}}));
  EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(mesh.vertices[0].color, (Color32{255, 128, 0, 255}));
  EXPECT_EQ(mesh.vertices[2].uv0, Vector2(1, 1));
}

TEST_F(UiTest, MeshesRebuildOnceAtTheEndOfAFrameThatDirtiedThem) {
  auto c = canvas();
  auto go = rect("Image", *c);
  auto image = go->addComponent<engine::Image>();
  frame();
  // The count is kept as a baseline because the first frame may build more than once; the checks
  // below look only at how much it grows.
  const long long built = image->meshBuilds();
  EXPECT_GE(built, 1);
  frame();
  frame();
  EXPECT_EQ(image->meshBuilds(), built);  // nothing dirty, nothing built
  image->setColor({0, 1, 0, 1});
  // Two changes within a frame cost one build, and the mesh shows the later colour.
  image->setColor({0, 0, 1, 1});
  EXPECT_TRUE(image->verticesDirty());
  frame();
  EXPECT_EQ(image->meshBuilds(), built + 1);
  EXPECT_EQ(image->mesh().vertices[0].color, (Color32{0, 0, 255, 255}));
  // A size change rebuilds the mesh too.
  rt(*go).setSizeDelta({10, 10});
  frame();
  EXPECT_EQ(image->meshBuilds(), built + 2);
  // Vertex 2 is the top right corner, half of the size of 10 away from the centred pivot.
  EXPECT_EQ(image->mesh().vertices[2].position, Vector3(5, 5, 0));
}

TEST_F(UiTest, ImageNativeSizeAndAspectComeFromItsSprite) {
  auto c = canvas();
  // The anchors start out stretched over the parent, so that setNativeSize() has something to
  // collapse.
  auto go = rect("Icon", *c, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  auto image = go->addComponent<engine::Image>();
  engine::Asset asset("Coin", engine::Asset::Kind::Sprite, "",
                      {{"width", 64}, {"height", 32}, {"pixelsPerUnit", 200}});
  auto sprite = engine::Sprite::fromAsset(asset);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name(), "Coin");
  image->setSprite(sprite);
  image->setNativeSize();
  // 200 pixels per unit against the reference 100: half size, anchors collapsed.
  EXPECT_EQ(rt(*go).anchorMax(), rt(*go).anchorMin());
  EXPECT_FLOAT_EQ(rt(*go).rect().width, 32);
  EXPECT_FLOAT_EQ(rt(*go).rect().height, 16);

  rt(*go).setSizeDelta({100, 100});
  // The sprite is twice as wide as high. Fitted into 100 × 100 it keeps the full width and gets a
  // height of 50, hence y from -25 to 25.
  image->setPreserveAspect(true);
  EXPECT_EQ(positions(image->mesh()),
            (std::vector<Vector3>{{-50, -25, 0}, {-50, 25, 0}, {50, 25, 0}, {50, -25, 0}}));
  // Records that are not sprites, or whose numbers are not numbers, make none.
  EXPECT_FALSE(engine::Sprite::fromAsset(
      engine::Asset("T", engine::Asset::Kind::Text, "x", nlohmann::json::object())));
  EXPECT_FALSE(engine::Sprite::fromJson("S", {{"width", "wide"}}));
  // Zero is a number, but sizes are divided by the pixels per unit, so it is refused as well.
  EXPECT_FALSE(engine::Sprite::fromJson("S", {{"pixelsPerUnit", 0}}));
}

TEST_F(UiTest, RawImageTakesItsUvRect) {
  auto c = canvas();
  auto go = rect("Raw", *c, {.size = {20, 20}});
  auto raw = go->addComponent<engine::RawImage>();
  raw->setUvRect({0.5f, 0.25f, 0.5f, 0.5f});
  const auto& m = raw->mesh();
  EXPECT_EQ(m.vertices[0].uv0, Vector2(0.5f, 0.25f));
  // The far corner is the rectangle's origin plus its size: 0.5 + 0.5 = 1 and 0.25 + 0.5 = 0.75.
  EXPECT_EQ(m.vertices[2].uv0, Vector2(1, 0.75f));
}

TEST_F(UiTest, OutlineDrawsFourShiftedCopiesBehindTheMesh) {
  auto c = canvas();
  auto go = rect("Label", *c, {.size = {10, 10}});
  auto image = go->addComponent<engine::Image>();
  image->setColor({1, 1, 1, 0.5f});
  auto outline = go->addComponent<engine::Outline>();
  outline->effectDistance = {2, -3};
  // effectDistance is a plain field, and writing it does not mark the graphic as changed, so
  // setDirty() has to follow.
  outline->setDirty();
  const auto& m = image->mesh();
  // The effect works on the triangle stream, where a quad takes 6 unshared vertices. Four copies
  // and the original make 5 × 6 = 30.
  ASSERT_EQ(m.vertices.size(), 30u);
  ASSERT_EQ(m.indices.size(), 30u);
  // The stream of the quad starts at its first corner (-5, -5).
  const Vector2 shifts[4] = {{2, -3}, {2, 3}, {-2, -3}, {-2, 3}};
  for (int copy = 0; copy < 4; ++copy) {
    const auto& v = m.vertices[copy * 6];
    EXPECT_EQ(v.position, Vector3(-5 + shifts[copy].x, -5 + shifts[copy].y, 0)) << copy;
    // Alpha 128 of the effect times the graphic's 128 / 255.
    EXPECT_EQ(v.color, (Color32{0, 0, 0, 64})) << copy;
  }
  // The original comes last, from vertex 24 on, and so is drawn over the copies.
  EXPECT_EQ(m.vertices[24].position, Vector3(-5, -5, 0));
  EXPECT_EQ(m.vertices[24].color, (Color32{255, 255, 255, 128}));
  // Without the effect the mesh is the plain quad again, with 4 shared vertices.
  outline->setEnabled(false);
  EXPECT_EQ(image->mesh().vertices.size(), 4u);
}

TEST_F(UiTest, UIEffectMovesTheMeshColoursTowardsItsModeByItsFactor) {
  using Mode = engine::UIEffect::EffectMode;
  struct Case {
    Mode mode;
    float factor;
    Color32 expected;  // of the colour (1, 0.5, 0, 0.5), which is (255, 128, 0, 128)
  };
  // A factor of 0.5 lands midway between the plain colour and the full effect: 255 and 151 give
  // 203, 128 and 151 give 139.5, rounded to 140. Alpha stays at 128 in each case.
  const std::vector<Case> cases{
      {Mode::Grayscale, 1, {151, 151, 151, 128}}, {Mode::Grayscale, 0.5f, {203, 140, 76, 128}},
      {Mode::Sepia, 1, {199, 177, 138, 128}},     {Mode::Negative, 1, {0, 127, 255, 128}},
      {Mode::None, 1, {255, 128, 0, 128}},        {Mode::Grayscale, 0, {255, 128, 0, 128}},
  };
  auto c = canvas();
  auto go = rect("Icon", *c, {.size = {10, 10}});
  auto image = go->addComponent<engine::Image>();
  image->setColor({1, 0.5f, 0, 0.5f});
  auto effect = go->addComponent<engine::UIEffect>();
  // One effect serves all the cases, and no frame runs between them, so the setters themselves
  // must make the next mesh() call rebuild.
  for (const auto& k : cases) {
    effect->setEffectMode(k.mode);
    effect->setEffectFactor(k.factor);
    for (const auto& v : image->mesh().vertices)
      EXPECT_EQ(v.color, k.expected) << int(k.mode) << " " << k.factor;
  }
  // Switched off, the graphic is drawn as it was; factors outside 0..1 are clamped.
  effect->setEffectMode(Mode::Negative);
  effect->setEffectFactor(7);
  EXPECT_EQ(effect->effectFactor(), 1);
  effect->setEnabled(false);
  EXPECT_EQ(image->mesh().vertices[0].color, (Color32{255, 128, 0, 128}));
  // Mode and clamped factor survive being switched off, so the negative colours come back without
  // setting them again.
  effect->setEnabled(true);
  EXPECT_EQ(image->mesh().vertices[0].color, (Color32{0, 127, 255, 128}));
}

TEST_F(UiTest, UIEffectsInATreeSwitchTogetherInactiveOnesIncluded) {
  auto c = canvas();
  auto a = rect("A", *c);
  auto b = rect("B", *a);
  auto hidden = rect("Hidden", *b);
  // An inactive object is easily missed by a component search, which is why one sits at the bottom
  // of the tree.
  hidden->setActive(false);
  std::vector<std::shared_ptr<engine::UIEffect>> effects;
  for (auto* go : {a.get(), b.get(), hidden.get()}) {
    go->addComponent<engine::Image>();
    effects.push_back(go->addComponent<engine::UIEffect>());
  }
  auto outside = rect("Outside", *c)->addComponent<engine::UIEffect>();
  // Starting at B, the switch reaches B and Hidden below it, but neither the parent A nor Outside,
  // which hangs beside A.
  engine::UIEffect::setEnabledInTree(*b, false);
  EXPECT_TRUE(effects[0]->enabled());
  EXPECT_FALSE(effects[1]->enabled());
  EXPECT_FALSE(effects[2]->enabled());
  EXPECT_TRUE(outside->enabled());
  engine::UIEffect::setEnabledInTree(*a, true);
  for (const auto& e : effects) EXPECT_TRUE(e->enabled());
}

TEST_F(UiTest, TextLaysOutOneQuadPerCharacter) {
  auto c = canvas();
  auto go = rect("Label", *c, {.size = {200, 40}});
  auto text = go->addComponent<engine::Text>();
  text->setFontSize(20);
  text->setText("ab c");
  auto m = text->mesh();
  ASSERT_EQ(m.vertices.size(), 12u);  // the space has no quad
  // At font size 20 a glyph is 10 wide and 20 high. The text starts at the top left of the 200 ×
  // 40 rectangle, so the first glyph spans x from -100 to -90 and y from 0 to 20.
  EXPECT_EQ(m.vertices[0].position, Vector3(-100, 0, 0));
  EXPECT_EQ(m.vertices[2].position, Vector3(-90, 20, 0));
  // Vertex 8 opens the third quad, the "c". The space before it has no quad but still takes a
  // column: -100 + 3 × 10 = -70.
  EXPECT_EQ(m.vertices[8].position, Vector3(-70, 0, 0));
  EXPECT_FLOAT_EQ(text->preferredSize(0), 40);
  EXPECT_FLOAT_EQ(text->preferredSize(1), 20);

  // Written directly (as the update screen does): seen when the mesh is read.
  text->text = "维护";
  text->setAlignment(engine::TextAnchor::MiddleCenter);
  m = text->mesh();
  ASSERT_EQ(m.vertices.size(), 8u);  // two characters, not six bytes
  // Two glyphs make a block of 20 × 20, which the alignment centres on the pivot, so it runs from
  // -10 to 10 both ways.
  EXPECT_EQ(m.vertices[0].position, Vector3(-10, -10, 0));
  EXPECT_EQ(m.vertices[6].position, Vector3(10, 10, 0));
  text->setText("a\nbcd");
  // The width is that of the longest line, "bcd", 3 × 10. The height is two lines of 20.
  EXPECT_FLOAT_EQ(text->preferredSize(0), 30);
  EXPECT_FLOAT_EQ(text->preferredSize(1), 40);
}

TEST_F(UiTest, AHugeLabelIsCutAndBuildsOnlyTheGlyphsItsRectangleShows) {
  auto c = canvas();
  // Glyphs of 10 × 20: twenty columns and two lines fit.
  auto go = rect("Label", *c, {.size = {200, 40}});
  auto text = go->addComponent<engine::Text>();
  text->setFontSize(20);
  // That is 4 × 21 × 3 = 252 vertices, however long the text is.
  const std::size_t bound = 4 * (20 + 1) * (2 + 1);  // a partly shown glyph counts too
  lhtest::MemoryHighWater peak;
  // Capturing must start before the first oversized text, since the warning is expected only once.
  lhtest::LogCapture log;
  struct Case {
    std::string unit;
    std::size_t kept;  // a character is never split
  };
  // The units are a one-byte character, a three-byte one, and lines of 100 bytes with their break.
  // With 65536 bytes allowed, the three-byte character fits 21845 times, which keeps 65535 bytes.
  for (const Case& k :
       {Case{"x", engine::Text::kMaxBytes}, Case{"维", engine::Text::kMaxBytes / 3 * 3},
        Case{std::string(99, 'y') + "\n", engine::Text::kMaxBytes}}) {
    std::string huge;
    while (huge.size() < (std::size_t(12) << 20)) huge += k.unit;
    text->setText(huge);
    ASSERT_EQ(text->text.size(), k.kept) << k.unit;
    EXPECT_EQ(text->text, huge.substr(0, k.kept));
    EXPECT_LE(text->mesh().vertices.size(), bound) << k.unit;
    EXPECT_GT(text->mesh().vertices.size(), 0u);
    // Written directly, the field is cut when the mesh is built.
    text->text = huge + "z";
    // This check has to come before the next one, because it is the call to mesh() that shortens
    // the field.
    EXPECT_LE(text->mesh().vertices.size(), bound) << k.unit;
    EXPECT_EQ(text->text.size(), k.kept);
  }
  // The test's own 12 MB copies count (and the sanitizer keeps freed ones a while); 3.6 GB did.
  EXPECT_LE(peak.growthBytes(), std::int64_t(400) << 20);
  // One line for the label, however often it is given too much.
  std::size_t warnings = 0;
  // The size in the message is that of the first case, exactly 12 MB. The five oversized texts
  // after it must add no further warning.
  for (const auto& line : log.texts(engine::LogLevel::Warning))
    warnings += line == "Text: a text of 12582912 bytes is cut to 65536 bytes";
  EXPECT_EQ(warnings, 1u);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
  // What the rectangle does show is laid out: 20 glyphs fit across, the other 10 wrap onto
  // the next line, or, overflowing, run past the edge and get no quads.
  text->setText(std::string(30, 'a'));
  EXPECT_EQ(text->mesh().vertices.size(), 4u * 30);
  // The preferred width ignores wrapping, 30 × 10 = 300, while the preferred height follows it:
  // two lines of 20.
  EXPECT_FLOAT_EQ(text->preferredSize(0), 300);
  EXPECT_FLOAT_EQ(text->preferredSize(1), 40);
  text->setHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->mesh().vertices.size(), 4u * 20);
  // With overflow the text stays on one line, so the preferred height falls to 20.
  EXPECT_FLOAT_EQ(text->preferredSize(1), 20);
}

TEST_F(UiTest, SceneFilesAuthorGraphics) {
  const auto objects = nlohmann::json::parse(R"([
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Icon", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [10, 10]}},
        {"type": "Image", "fields": {"color": [1, 0, 0, 1], "raycastTarget": false,
                                     "sprite": {"name": "Coin", "width": 64, "height": 64},
                                     "preserveAspect": true}},
        {"type": "Outline", "fields": {"effectColor": [0, 1, 0, 1], "effectDistance": [2, 2]}}]},
      {"name": "Label", "components": [
        {"type": "Text", "fields": {"text": "hi", "fontSize": 30, "alignment": 4}}]},
      {"name": "Bad", "components": [{"type": "Image", "fields": {"sprite": {"width": "x"}}}]}]}
  ])");
  auto roots = engine::SceneBuilder::build(objects, "ui-test");
  ASSERT_EQ(roots.size(), 1u);
  auto icon = roots[0]->transform().find("Icon")->gameObject()->getComponent<engine::Image>();
  // Stops the test here if the image or its sprite is absent, as both are dereferenced below.
  ASSERT_TRUE(icon && icon->sprite());
  EXPECT_EQ(icon->sprite()->name(), "Coin");
  EXPECT_FLOAT_EQ(icon->sprite()->width(), 64);
  EXPECT_FALSE(icon->raycastTarget);
  EXPECT_TRUE(icon->preserveAspect());
  EXPECT_EQ(icon->color(), (engine::Color{1, 0, 0, 1}));
  auto outline = icon->gameObject()->getComponent<engine::Outline>();
  EXPECT_EQ(outline->effectDistance, Vector2(2, 2));
  auto label = roots[0]->transform().find("Label")->gameObject()->getComponent<engine::Text>();
  EXPECT_EQ(label->fontSize(), 30);
  // The number 4 in the scene data stands for this enum value.
  EXPECT_EQ(label->alignment(), engine::TextAnchor::MiddleCenter);
  auto bad = roots[0]->transform().find("Bad")->gameObject()->getComponent<engine::Image>();
  // A sprite record with a bad width costs the image only its sprite; the component itself is
  // still created.
  EXPECT_FALSE(bad->sprite());
}

}  // namespace
