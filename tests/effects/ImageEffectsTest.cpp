/*
 * Drives bloom, shadow and frame-rate components through engine steps and checks what they leave
 * behind: blits in the graphics records, camera and projector settings, shader globals, label
 * text. The bloom tests let a first frame pass so that the component can set itself up, then clear
 * the records and inspect the next frame. The shadow tests call the setup methods by hand and read
 * most results straight away; the shadow matrix is read after a frame has published it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "effects/BloomEffect.h"
#include "effects/FastShadow.h"
#include "effects/MoblieBloom.h"
#include "effects/ShadowMapCaster.h"
#include "effects/ShowFPS.h"
#include "effects/SimpleBloom.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/effects/BlitSteps.h"

using engine::BlitRecord;
using engine::Camera;
using engine::GameObject;
using engine::Graphics;
using engine::RenderTexture;

namespace {

using effectstest::effectBlits;
using effectstest::Step;
using effectstest::steps;

class ImageEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { configure(nlohmann::json::object()); }
  void TearDown() override { engine::Engine::reset(); }
  // The extra is merged over defaults that are rebuilt at each call. The engine is reset as well,
  // so a test that calls this again makes a new camera and component afterwards.
  static void configure(nlohmann::json extra) {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    nlohmann::json s = {{"screen", {{"width", 800}, {"height", 600}}},
                        {"render",
                         {{"shaders",
                           {{{"name", "Custom/Bloom"}, {"passes", 3}},
                            {{"name", "Custom/MobileBloom"}, {"passes", 4}}}}}}};
    s.merge_patch(extra);
    engine::Application::configure(s);
  }
  static void frame(double dt = 1.0 / 30) { engine::Engine::instance().step(dt); }
  static std::shared_ptr<Camera> camera(const char* name = "Main Camera") {
    auto go = GameObject::create(name);
    go->setTag(Camera::kMainCameraTag);
    return go->addComponent<Camera>();
  }
  static std::shared_ptr<engine::Material> bloomMaterial() {
    return std::make_shared<engine::Material>(engine::Shader::find("Custom/Bloom"));
  }
  static int children(const Camera& cam, const char* name) {
    int n = 0;
    for (std::size_t i = 0; i < cam.transform()->childCount(); ++i) {
      auto* child = cam.transform()->getChild(i);
      // An object due for destruction may still hang under its parent. Without this check,
      // switching a component off and on with no frame between could count the old glow camera as
      // well as the new one.
      if (child->gameObject()->name() == name && !child->gameObject()->isDestroyPending()) ++n;
    }
    return n;
  }
};

TEST_F(ImageEffectsTest, BloomEffectGlowsThroughItsOwnCamera) {
  auto cam = camera();
  cam->depth = 2;
  cam->fieldOfView = 40;
  auto bloom = cam->gameObject()->addComponent<BloomEffect>();
  bloom->material = bloomMaterial();
  bloom->renderLayer = 1 << 8;
  frame();

  ASSERT_EQ(children(*cam, "BloomCamera"), 1);
  auto glow = bloom->bloomCamera.lock();
  ASSERT_NE(glow, nullptr);
  // Derived from the main camera: its depth 2 less 1, and further down its field of view as it
  // stands.
  EXPECT_EQ(glow->depth, 1);
  EXPECT_EQ(glow->cullingMask, 1 << 8);
  EXPECT_EQ(glow->fieldOfView, 40);
  EXPECT_EQ(glow->clearFlags, engine::CameraClearFlags::SolidColor);
  // Cleared to transparent black, so where the glow layer draws nothing there is no light to
  // spread.
  EXPECT_EQ(glow->backgroundColor, (engine::Color{0, 0, 0, 0}));
  ASSERT_EQ(glow->targetTexture, bloom->renderTexture);
  // A quarter of the screen on each side: 800 / 4 = 200 and 600 / 4 = 150.
  EXPECT_EQ(bloom->renderTexture->width(), 200);
  EXPECT_EQ(bloom->renderTexture->height(), 150);

  // The main camera's picture: glow 200 x 150, pass 0, down to 100 x 75 and back with pass 1,
  // then the picture itself with pass 2.
  Graphics::clearRecords();
  frame();
  const auto ours = effectBlits();
  ASSERT_EQ(ours.size(), 4u);
  EXPECT_EQ(ours[0].material, bloom->material);
  EXPECT_EQ(steps(ours), (std::vector<Step>{{0, 200, 150, 200, 150},
                                            {1, 200, 150, 100, 75},
                                            {1, 100, 75, 200, 150},
                                            {2, 800, 600, 0, 0}}));
  // The chain starts from the glow camera's texture. The main picture comes in with the last pass,
  // which takes the blurred glow as _BloomTex.
  EXPECT_EQ(ours[0].source, bloom->renderTexture);
  EXPECT_FLOAT_EQ(ours[0].properties.getFloat("_BlurAmount"), 1.0f);
  EXPECT_FLOAT_EQ(ours[0].properties.getFloat("_FadeAmount"), 0.2f);
  EXPECT_FLOAT_EQ(ours[3].properties.getFloat("_BloomAmount"), 1.0f);
  EXPECT_EQ(ours[3].properties.getTexture("_BloomTex"), ours[2].destination);
  EXPECT_EQ(RenderTexture::temporariesInUse(), 1u);  // only the glow texture stays out

  // Switched on twice in a row: still one glow camera. Switched off: none.
  bloom->setEnabled(false);
  bloom->setEnabled(true);
  bloom->setEnabled(false);
  bloom->setEnabled(true);
  EXPECT_EQ(children(*cam, "BloomCamera"), 1);
  // The count above is taken with no frame since the toggling, the one below after a frame, so a
  // late creation or destruction would show.
  frame();
  EXPECT_EQ(children(*cam, "BloomCamera"), 1);
  bloom->setEnabled(false);
  EXPECT_EQ(children(*cam, "BloomCamera"), 0);
}

TEST_F(ImageEffectsTest, SimpleBloomBlursThePictureItself) {
  auto cam = camera();
  auto bloom = cam->gameObject()->addComponent<SimpleBloom>();
  bloom->material = bloomMaterial();
  bloom->DownSample = 2;
  bloom->BlurAmount = 3;
  frame();
  Graphics::clearRecords();
  frame();
  const auto blits = effectBlits();
  ASSERT_EQ(blits.size(), 4u);
  EXPECT_EQ(steps(blits), (std::vector<Step>{{0, 800, 600, 400, 300},
                                             {1, 400, 300, 200, 150},
                                             {1, 200, 150, 400, 300},
                                             {2, 800, 600, 0, 0}}));
  // There is no glow camera here: the first pass and the final one both read the camera's picture.
  EXPECT_EQ(blits[0].source, blits[3].source);
  // 3 / 2 = 1.5: the blur amount shrinks along with the picture.
  EXPECT_FLOAT_EQ(blits[0].properties.getFloat("_BlurAmount"), 1.5f);

  // A DownSample of 0 counts as 1 rather than dividing by zero.
  bloom->DownSample = 0;
  Graphics::clearRecords();
  frame();
  EXPECT_EQ(steps(effectBlits())[0], (Step{0, 800, 600, 800, 600}));
}

TEST_F(ImageEffectsTest, MobileBloomThresholdsBlursAndCombines) {
  configure({{"systemInfo", {{"renderTextureFormats", {"ARGB32", "RGB565", "Default"}}}}});
  auto cam = camera();
  auto bloom = cam->gameObject()->addComponent<MoblieBloom>();
  frame();
  EXPECT_EQ(bloom->rtFormat, engine::RenderTextureFormat::RGB565);
  ASSERT_NE(bloom->BloomMaterial, nullptr);
  Graphics::clearRecords();
  frame();
  const auto blits = effectBlits();
  ASSERT_EQ(blits.size(), 4u);
  // Pass 0 brings the picture to a quarter of each side, passes 1 and 2 work at 200 x 150, and
  // pass 3 joins their result with the full picture.
  EXPECT_EQ(steps(blits), (std::vector<Step>{{0, 800, 600, 200, 150},
                                             {1, 200, 150, 200, 150},
                                             {2, 200, 150, 200, 150},
                                             {3, 800, 600, 0, 0}}));
  const auto& combine = blits[3];
  EXPECT_EQ(combine.properties.getVector("_Parameter"), engine::Vector4(1.5f, 0, 0.75f, 0.55f));
  EXPECT_EQ(combine.properties.getColor("_ColorMix"), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(combine.properties.getTexture("_Bloom"), blits[2].destination);
  EXPECT_EQ(blits[1].destination->format(), engine::RenderTextureFormat::RGB565);

  // Threshold 0: the picture goes through untouched.
  bloom->threshold = 0;
  Graphics::clearRecords();
  frame();
  // The effects' list leaves out plain copies, so the raw records are needed to see that the
  // picture still reached the screen.
  EXPECT_TRUE(effectBlits().empty());
  ASSERT_FALSE(Graphics::blits().empty());
  EXPECT_EQ(Graphics::blits().back().destination, nullptr);  // a plain copy to the screen

  // A device without image effects: the component switches itself off.
  configure({{"systemInfo", {{"supportsImageEffects", false}}}});
  auto plain = camera()->gameObject()->addComponent<MoblieBloom>();
  frame();
  EXPECT_FALSE(plain->enabled());
}

TEST_F(ImageEffectsTest, ShadowMapCasterPublishesItsDepthAndMatrix) {
  auto cam = camera("Light");
  cam->orthographic = true;
  cam->transform()->setPosition({1, 10, 2});
  cam->transform()->setEulerAngles({90, 0, 0});
  auto caster = cam->gameObject()->addComponent<ShadowMapCaster>();
  // Too small a size is raised: 8 becomes 16. OnValidate applies it without a frame.
  caster->targetSize = 8;
  caster->OnValidate();
  ASSERT_NE(caster->depthTarget, nullptr);
  EXPECT_EQ(caster->depthTarget->width(), 16);
  EXPECT_EQ(caster->depthTarget->height(), 16);
  EXPECT_EQ(caster->depthTarget->depth(), 16);
  EXPECT_EQ(caster->depthTarget->format(), engine::RenderTextureFormat::Depth);
  EXPECT_EQ(caster->depthTarget->readWrite(), engine::RenderTextureReadWrite::Linear);
  EXPECT_EQ(caster->depthTarget->wrapMode, engine::TextureWrapMode::Clamp);
  EXPECT_EQ(cam->targetTexture, caster->depthTarget);
  EXPECT_EQ(cam->depth, -1000);

  caster->targetSize = 1024;
  caster->OnValidate();
  EXPECT_EQ(caster->depthTarget->width(), 1024);
  // After a change of size the camera and the caster must still share one texture, or the camera
  // would draw into one that the caster no longer publishes.
  EXPECT_EQ(cam->targetTexture, caster->depthTarget);

  frame();
  // glm takes columns, so the last vector is the translation. The matrix maps clip space to
  // texture space by 0.5 x + 0.5: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
  const engine::Matrix4x4 b(engine::Vector4(0.5f, 0, 0, 0), engine::Vector4(0, 0.5f, 0, 0),
                            engine::Vector4(0, 0, 0.5f, 0), engine::Vector4(0.5f, 0.5f, 0.5f, 1));
  // Applied from right to left: world to camera, camera to clip, clip to texture.
  const engine::Matrix4x4 expected = b * cam->projectionMatrix() * cam->worldToCameraMatrix();
  EXPECT_EQ(engine::Shader::getGlobalMatrix("_ShadowMatrix"), expected);
  EXPECT_EQ(engine::Shader::getGlobalTexture("_ShadowTex"), caster->depthTarget);
  EXPECT_FLOAT_EQ(engine::Shader::getGlobalFloat("_ShadowBias"), 0.005f);
  // The matrix takes a point in front of the light into 0..1 texture space.
  const engine::Vector4 p = expected * engine::Vector4(1, 5, 2, 1);
  // The point lies straight below the light at (1, 10, 2), on the axis it looks along, so it lands
  // in the middle.
  EXPECT_NEAR(p.x / p.w, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y / p.w, 0.5f, 1e-5f);
  EXPECT_GT(p.z / p.w, 0);
  EXPECT_LT(p.z / p.w, 1);
}

TEST_F(ImageEffectsTest, FastShadowConfiguresCameraAndProjectorWhenAsked) {
  auto cam = camera("ShadowCam");
  // Given beforehand, because SetPara hands this very texture to the projector's material as
  // _MainTex.
  cam->targetTexture = std::make_shared<RenderTexture>(256, 256, 0);
  auto projector = cam->gameObject()->addComponent<engine::Projector>();
  projector->material = std::make_shared<engine::Material>(engine::Shader::find("Custom/Bloom"));
  auto shadow = cam->gameObject()->addComponent<FastShadow::FastShadow>();
  shadow->Size = 6;
  shadow->Depth = 30;
  shadow->CameraLayerMask = 1 << 9;
  shadow->ProjectorLayerMask = 1 << 0;
  shadow->ShadowColor = {0, 0, 0, 0.5f};
  shadow->orthographic = true;
  frame();
  EXPECT_FALSE(shadow->enabled());             // off after its first frame
  EXPECT_EQ(projector->orthographicSize, 10);  // nothing called SetPara

  shadow->SetPara();
  EXPECT_EQ(cam->cullingMask, 1 << 9);
  EXPECT_EQ(cam->orthographicSize, 6);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.01f);
  EXPECT_EQ(cam->farClipPlane, 30);
  EXPECT_EQ(cam->depth, -10);
  EXPECT_EQ(cam->renderingPath, engine::RenderingPath::Forward);
  // The projector takes the layers to leave out, so the mask is inverted: with bit 0 set in
  // ProjectorLayerMask, all but layer 0 are ignored.
  EXPECT_EQ(projector->ignoreLayers, ~(1 << 0));
  EXPECT_EQ(projector->orthographicSize, 6);
  EXPECT_EQ(projector->aspectRatio, 1);
  EXPECT_EQ(projector->material->getTexture("_MainTex"), cam->targetTexture);
  EXPECT_EQ(projector->material->getColor("_Color"), (engine::Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(cam->targetTexture->wrapMode, engine::TextureWrapMode::Clamp);
  EXPECT_EQ(cam->targetTexture->anisoLevel, 0);
}

TEST_F(ImageEffectsTest, ShowFpsCountsFramesAgainstRealTime) {
  auto fps = GameObject::create("FPS")->addComponent<FastShadow::ShowFPS>();
  // At 1/60 s a frame, 29 frames make 0.483 s and 30 make 0.5 s, so an interval of 0.49 s ends at
  // the thirtieth: 30 / 0.5 = 60.
  fps->f_UpdateInterval = 0.49f;
  frame(1.0 / 60);  // start, and the first count
  // Drops what the first frame counted, so that the 30 frames below are the whole count.
  fps->i_Frames = 0;
  for (int i = 0; i < 30; ++i) frame(1.0 / 60);  // 30 frames over 0.5 s
  EXPECT_NEAR(fps->f_Fps, 60.0f, 0.05f);
  EXPECT_EQ(fps->label(), "FPS:60.0");
  // Set against the right edge of the screen: 800 - 60 = 740.
  EXPECT_EQ(fps->labelRect(), (engine::Rect{740, 0, 60, 100}));
  fps->isShow = false;
  EXPECT_EQ(fps->label(), "");
}

}  // namespace
