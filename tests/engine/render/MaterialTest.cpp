/*
 * Exercises shaders, materials, render textures and the components that draw with them. Settings
 * go in as JSON through Application::configure and are read back through static lookups such as
 * Shader::find and SystemInfo. Materials hold named values, renderers copy a shared material when
 * asked for their own, and Graphics::blit records a snapshot of those values that the tests
 * inspect afterwards. The blit record is static, so the fixture resets it around each test.
 * Time-dependent parts, the texture pool and the trails, are driven by stepping frames.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/camera/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

using engine::Graphics;
using engine::Material;
using engine::RenderTexture;
using engine::RenderTextureFormat;
using engine::Shader;

namespace {

class MaterialTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    // The engine is set up before the graphics state is reset, and TearDown undoes this in
    // reverse, resetting graphics while the engine is still up.
    EngineTest::SetUp();
    Graphics::reset();
  }
  void TearDown() override {
    Graphics::reset();
    EngineTest::TearDown();
  }
};

TEST_F(MaterialTest, ShadersAreFoundByNameFromTheBuiltInsAndTheSettings) {
  // A shader entry may be a plain name or an object. What is left out takes a default: the plain
  // name ends up with one pass, and the bloom shader without a \"supported\" field counts as
  // supported.
  engine::Application::configure(nlohmann::json::parse(R"({"render": {"shaders": [
      "Custom/Plain", {"name": "Custom/MobileBloom", "passes": 4},
      {"name": "Custom/Heavy", "passes": 2, "supported": false}]}})"));
  EXPECT_NE(Shader::find("Standard"), nullptr);
  EXPECT_EQ(Shader::find("Standard"), Shader::find("Standard")) << "one object per name";
  EXPECT_EQ(Shader::find("Custom/MobileBloom")->passCount(), 4);
  EXPECT_EQ(Shader::find("Custom/Plain")->passCount(), 1);
  // An unsupported shader is still found, so a non-null result does not say that it can be used.
  // An unknown or empty name gives null.
  EXPECT_FALSE(Shader::find("Custom/Heavy")->isSupported());
  EXPECT_TRUE(Shader::find("Custom/MobileBloom")->isSupported());
  EXPECT_EQ(Shader::find("Custom/Missing"), nullptr);
  EXPECT_EQ(Shader::find(""), nullptr);

  // Property ids are stable per name, differ between names and can be turned back into the name,
  // which lets setters accept either form.
  const int id = Shader::propertyToID("_BloomTex");
  EXPECT_EQ(Shader::propertyToID("_BloomTex"), id);
  EXPECT_NE(Shader::propertyToID("_Other"), id);
  EXPECT_EQ(Shader::idToName(id), "_BloomTex");
}

TEST_F(MaterialTest, PropertiesByNameAndKind) {
  Material m(Shader::find("Standard"));
  m.setFloat("_BloomAmount", 1.5f);
  m.setColor("_Color", {1, 0, 0, 1});
  m.setVector("_Parameter", {1.5f, 0, 0.75f, 0.55f});
  const engine::Matrix4x4 mat = glm::scale(engine::Matrix4x4(1), {2, 3, 4});
  m.setMatrix("_M", mat);
  auto tex = std::make_shared<engine::Texture2D>(64, 32, "wall");
  // Set by id here and read below through mainTexture(), so both routes must lead to the same
  // \"_MainTex\" entry.
  m.setTexture(Shader::propertyToID("_MainTex"), tex);
  EXPECT_FLOAT_EQ(m.getFloat("_BloomAmount"), 1.5f);
  // color() is a shorthand for the \"_Color\" property set above.
  EXPECT_EQ(m.color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(m.getVector("_Parameter"), engine::Vector4(1.5f, 0, 0.75f, 0.55f));
  EXPECT_EQ(m.getMatrix("_M"), mat);
  EXPECT_EQ(m.mainTexture(), tex);
  EXPECT_FLOAT_EQ(m.getFloat("_Color"), 0) << "read as another kind: that kind's zero";
  EXPECT_FALSE(m.hasProperty("_Missing"));

  // Before anything is set, the texture transform is neutral: no offset and a scale of one, rather
  // than zeros.
  EXPECT_EQ(m.mainTextureOffset(), engine::Vector2(0, 0));
  EXPECT_EQ(m.mainTextureScale(), engine::Vector2(1, 1));
  m.setMainTextureOffset({0.25f, 0.5f});
  m.setMainTextureScale({2, 3});
  EXPECT_EQ(m.mainTextureOffset(), engine::Vector2(0.25f, 0.5f));
  // Scale and offset share one vector, scale in x and y, offset in z and w: (2, 3) and (0.25, 0.5)
  // become (2, 3, 0.25, 0.5). Setting one half must leave the other alone.
  EXPECT_EQ(m.getVector("_MainTex_ST"), engine::Vector4(2, 3, 0.25f, 0.5f));

  // Globals are stored on Shader itself and need no material.
  Shader::setGlobalMatrix("_ShadowMatrix", mat);
  Shader::setGlobalFloat("_ShadowBias", 0.005f);
  Shader::setGlobalTexture("_ShadowTex", tex);
  EXPECT_EQ(Shader::getGlobalMatrix("_ShadowMatrix"), mat);
  EXPECT_FLOAT_EQ(Shader::getGlobalFloat("_ShadowBias"), 0.005f);
  EXPECT_EQ(Shader::getGlobalTexture("_ShadowTex"), tex);
}

TEST_F(MaterialTest, RenderersCopyTheSharedMaterialOnFirstUse) {
  auto shared = std::make_shared<Material>(Shader::find("Standard"), "Wall");
  shared->setFloat("_Glow", 1);
  auto a = engine::GameObject::create("A")->addComponent<engine::MeshRenderer>();
  auto b = engine::GameObject::create("B")->addComponent<engine::MeshRenderer>();
  a->setSharedMaterial(shared);
  b->setSharedMaterial(shared);

  // Asking for material() is what triggers the copy. Until then both renderers point at the same
  // object, and a change to it would show on both.
  auto own = a->material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->name(), "Wall (Instance)");
  EXPECT_FLOAT_EQ(own->getFloat("_Glow"), 1) << "the copy starts with the shared values";
  own->setFloat("_Glow", 5);
  EXPECT_FLOAT_EQ(shared->getFloat("_Glow"), 1) << "the shared material is untouched";
  EXPECT_EQ(a->material(), own) << "the same copy from then on";
  // The copy takes the shared material's place in this renderer, so both getters now return it,
  // while the other renderer keeps the original.
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(b->sharedMaterial(), shared);

  // A new shared material gets a new copy.
  auto other = std::make_shared<Material>(Shader::find("Standard"), "Other");
  a->setSharedMaterial(other);
  // Assigning a shared material discards the earlier private copy. The suffix goes on the new
  // copy's name and not on the material it was made from.
  EXPECT_EQ(a->material()->name(), "Other (Instance)");
  EXPECT_EQ(other->name(), "Other");

  // Copies of the object share the materials of the original.
  auto copy = engine::instantiate(*b->gameObject());
  // This renderer was not asked for material(), so it still holds the shared one and its clone
  // gets the same pointer.
  EXPECT_EQ(copy->getComponent<engine::MeshRenderer>()->sharedMaterial(), shared);
}

TEST_F(MaterialTest, BlitsRecordTheValuesOfTheirMoment) {
  engine::Application::configure(
      nlohmann::json::parse(R"({"render": {"shaders": [{"name": "Bloom", "passes": 3}]}})"));
  auto m = std::make_shared<Material>(Shader::find("Bloom"));
  auto src = RenderTexture::getTemporary(100, 50);
  auto dst = RenderTexture::getTemporary(50, 25);
  // The same material is changed between two blits. Had the record kept just a pointer to it, both
  // entries would read 2 afterwards.
  m->setFloat("_BlurAmount", 1);
  Graphics::blit(src, dst, m, 1);
  m->setFloat("_BlurAmount", 2);
  Graphics::blit(dst, nullptr, m, 2);
  lhtest::LogCapture log;
  // Passes count from 0, so a shader with three has 0 to 2 and pass 3 is refused with a log entry.
  Graphics::blit(src, dst, m, 3);
  EXPECT_TRUE(log.contains("Graphics.Blit: pass 3 is not in shader Bloom"));
  ASSERT_EQ(Graphics::blits().size(), 2u) << "the refused blit is not recorded";
  EXPECT_FLOAT_EQ(Graphics::blits()[0].properties.getFloat("_BlurAmount"), 1);
  EXPECT_FLOAT_EQ(Graphics::blits()[1].properties.getFloat("_BlurAmount"), 2);
  EXPECT_EQ(Graphics::blits()[0].pass, 1);
  // The first blit wrote this texture, the second read from it, and the refused one must not
  // count.
  EXPECT_EQ(dst->writeCount(), 1);
}

TEST_F(MaterialTest, TemporaryTexturesArePooledByDescription) {
  auto a = RenderTexture::getTemporary(128, 64, 0, RenderTextureFormat::RGB565);
  EXPECT_EQ(a->format(), RenderTextureFormat::RGB565);
  EXPECT_EQ(RenderTexture::temporariesInUse(), 1u);
  // Moves a setting away from its default, so that the check after reuse can tell whether it was
  // reset.
  a->filterMode = engine::FilterMode::Point;
  RenderTexture::releaseTemporary(a);
  EXPECT_NE(RenderTexture::getTemporary(128, 64, 0, RenderTextureFormat::ARGB32), a)
      << "another format is another texture";
  auto again = RenderTexture::getTemporary(128, 64, 0, RenderTextureFormat::RGB565);
  // Size, depth and format all match, so the pool hands back the very same object.
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->filterMode, engine::FilterMode::Bilinear) << "taken again as new";

  lhtest::LogCapture log;
  RenderTexture::releaseTemporary(again);
  // The second release must be reported and ignored. If it were accepted, the texture would sit in
  // the pool twice and could be handed to two users at once.
  RenderTexture::releaseTemporary(again);
  EXPECT_TRUE(log.contains("is not a temporary texture in use"));
  // A texture made directly does not belong to the pool and is turned away too, which leaves the
  // count at one.
  RenderTexture::releaseTemporary(std::make_shared<RenderTexture>(4, 4, 0));
  EXPECT_EQ(RenderTexture::pooledCount(), 1u);

  // Unused for long enough, pooled textures are dropped.
  for (int i = 0; i < 20; ++i) frame();
  // The test still holds the old texture, so its address cannot be reused and the comparison
  // really proves that a new one was made.
  EXPECT_NE(RenderTexture::getTemporary(128, 64, 0, RenderTextureFormat::RGB565), a);
  // The new texture is in use and the old one was dropped, so nothing is waiting in the pool.
  EXPECT_EQ(RenderTexture::pooledCount(), 0u);

  // Sizes are clamped at both ends instead of failing: -5 becomes 1, and 100000 becomes the
  // maximum.
  const auto huge = RenderTexture::getTemporary(-5, 100000);
  EXPECT_EQ(huge->width(), 1);
  EXPECT_EQ(huge->height(), engine::Texture::kMaxSize);
}

TEST_F(MaterialTest, SystemInfoComesFromTheSettings) {
  // Without settings, image effects and this format count as supported. These checks have to come
  // before configure, which changes the answers.
  EXPECT_TRUE(engine::SystemInfo::supportsImageEffects());
  EXPECT_TRUE(engine::SystemInfo::supportsRenderTextureFormat(RenderTextureFormat::RGB565));
  engine::Application::configure(nlohmann::json::parse(R"({"systemInfo": {
      "supportsImageEffects": false, "renderTextureFormats": ["ARGB32", "Depth"],
      "deviceModel": "Pixel 7", "processorCount": 8}})"));
  EXPECT_FALSE(engine::SystemInfo::supportsImageEffects());
  // Once a format list is given, it is the whole list: a format not named in it is unsupported.
  EXPECT_FALSE(engine::SystemInfo::supportsRenderTextureFormat(RenderTextureFormat::RGB565));
  EXPECT_TRUE(engine::SystemInfo::supportsRenderTextureFormat(RenderTextureFormat::Depth));
  EXPECT_EQ(engine::SystemInfo::deviceModel(), "Pixel 7");
  EXPECT_EQ(engine::SystemInfo::processorCount(), 8);
}

TEST_F(MaterialTest, ScenesAuthorCamerasAndRenderers) {
  engine::registerRenderComponents();
  // Opened before the build, so the check for warnings at the end covers every field that the JSON
  // sets.
  lhtest::LogCapture log;
  auto objects = engine::SceneBuilder::build(nlohmann::json::parse(R"([
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
        "orthographic": true, "orthographicSize": 7, "depth": 2, "cullingMask": 256,
        "rect": [0, 0, 0.5, 1], "clearFlags": 2, "backgroundColor": [0, 0, 0, 0],
        "targetTexture": {"width": 512, "height": 256, "depth": 16, "format": "RGB565"}}}]},
    {"name": "Hero", "components": [
      {"type": "SpriteRenderer", "fields": {"sortingOrder": 4, "flipX": true,
        "sprite": {"name": "hero_0", "texture": {"name": "atlas", "width": 256, "height": 256},
                   "rect": [0, 0, 32, 64], "pixelsPerUnit": 32},
        "materials": [{"shader": "Sprites/Default", "name": "HeroMat",
                       "colors": {"_Color": [1, 0.5, 0, 1]}, "offsets": {"_MainTex": [0.5, 0]},
                       "textures": {"_MainTex": {"name": "atlas", "width": 256, "height": 256}}}]}},
      {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 2, 3]]}}]}
  ])"),
                                             "test scene");
  ASSERT_EQ(objects.size(), 2u);
  auto cam = objects[0]->getComponent<engine::Camera>();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
  // 256 is 1 << 8, a mask that holds layer 8 alone.
  EXPECT_EQ(cam->cullingMask, 256);
  EXPECT_EQ(cam->rect, (engine::Rect{0, 0, 0.5f, 1}));
  // Enums may be written as numbers in the JSON, and 2 stands for SolidColor here.
  EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::SolidColor);
  ASSERT_TRUE(cam->targetTexture);
  EXPECT_EQ(cam->targetTexture->width(), 512);
  EXPECT_EQ(cam->targetTexture->depth(), 16);
  EXPECT_EQ(cam->targetTexture->format(), RenderTextureFormat::RGB565);

  auto sprite = objects[1]->getComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(sprite && sprite->sprite);
  EXPECT_EQ(sprite->sortingOrder, 4);
  EXPECT_TRUE(sprite->flipX);
  EXPECT_EQ(sprite->sprite->name(), "hero_0");
  // Size in world units is the pixel rect divided by pixelsPerUnit: 32 / 32 = 1 wide and 64 / 32 =
  // 2 high.
  EXPECT_EQ(sprite->sprite->size(), engine::Vector2(1, 2));
  auto mat = sprite->sharedMaterial();
  ASSERT_TRUE(mat);
  // The pointers match because a scene material goes through the same lookup by name, rather than
  // making its own shader.
  EXPECT_EQ(mat->shader(), Shader::find("Sprites/Default"));
  EXPECT_EQ(mat->color(), (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(mat->mainTextureOffset(), engine::Vector2(0.5f, 0));
  EXPECT_EQ(mat->mainTexture()->width(), 256);
  auto line = objects[1]->getComponent<engine::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->getPosition(1), engine::Vector3(1, 2, 3));
  // An index past the end gives the zero vector instead of an error.
  EXPECT_EQ(line->getPosition(7), engine::Vector3(0));
  EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty());
}

TEST_F(MaterialTest, TrailsKeepRecentPointsUntilCleared) {
  auto go = engine::GameObject::create("Comet");
  auto trail = go->addComponent<engine::TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.5f;
  // Each step moves one unit, well over the minimum spacing of 0.5, so every frame adds a point.
  for (int i = 0; i < 10; ++i) {
    go->transform().setPosition({static_cast<float>(i), 0, 0});
    frame(0.1);
  }
  // Only the points of the last 0.25 s are left: those of the last three frames.
  ASSERT_EQ(trail->positionCount(), 3);
  // Points run from oldest to newest. The three left are 0.2, 0.1 and 0 seconds old, at x = 7, 8
  // and 9.
  EXPECT_EQ(trail->getPosition(2), engine::Vector3(9, 0, 0));
  go->transform().setPosition({9.2f, 0, 0});
  frame(0.1);
  // The index comes from the current count because older points may have expired during this
  // frame.
  EXPECT_EQ(trail->getPosition(trail->positionCount() - 1), engine::Vector3(9, 0, 0))
      << "closer than minVertexDistance: no new point";
  trail->clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
