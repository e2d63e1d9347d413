/*
 * Runs full-screen film effects on a camera and checks the blits they leave in the graphics
 * records: pass, source and destination sizes, and shader values. A test lets a frame go by,
 * clears the records and steps again, so that it looks at a single frame's work. Plain copies are
 * left out of the effects' list, so an effect with nothing to do gives an empty list while the raw
 * records still end with a copy to the screen. The last test adds scene files, chained effects and
 * devices without support.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effects/DistortionEffect.h"
#include "effects/EffectsComponents.h"
#include "effects/OldFilmEffect.h"
#include "effects/VignetteAndChromaticAberration.h"
#include "effects/Vortex.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/effects/BlitSteps.h"

using engine::BlitRecord;
using engine::Camera;
using engine::GameObject;
using engine::Graphics;
using engine::RenderTexture;
using engine::Vector4;

namespace {

using effectstest::effectBlits;
using effectstest::Step;
using effectstest::steps;

class FilmEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { configure(nlohmann::json::object()); }
  void TearDown() override { engine::Engine::reset(); }
  // Builds the settings anew from the defaults at each call, so nothing of an earlier extra
  // carries over. merge_patch merges objects key by key but replaces arrays whole: an extra with
  // an empty shaders array takes out all four shaders and leaves the screen size alone. A call in
  // the middle of a test resets the engine, so cameras have to be created again after it.
  static void configure(nlohmann::json extra) {
    engine::Engine::reset();
    Graphics::reset();  // found shaders and the texture pool outlive the engine
    engine::Engine::instance().setDeterministic(true);
    nlohmann::json s = {{"screen", {{"width", 800}, {"height", 600}}},
                        {"render",
                         {{"shaders",
                           {{{"name", "Custom/Distortion"}, {"passes", 1}},
                            {{"name", "Custom/OldFilm"}, {"passes", 2}},
                            {{"name", "Custom/VignetteAndChromaticAberration"}, {"passes", 3}},
                            {{"name", "Custom/Vortex"}, {"passes", 1}}}}}}};
    s.merge_patch(extra);
    engine::Application::configure(s);
    registerEffectsComponents();
  }
  static void frame(double dt = 0.1) { engine::Engine::instance().step(dt); }
  // The effects' work in one more frame.
  static std::vector<BlitRecord> nextFrame(double dt = 0.1) {
    Graphics::clearRecords();
    frame(dt);
    return effectBlits();
  }
  static std::shared_ptr<GameObject> camera() {
    auto go = GameObject::create("Main Camera");
    go->setTag(Camera::kMainCameraTag);
    go->addComponent<Camera>();
    return go;
  }
};

TEST_F(FilmEffectsTest, DistortionScrollsItsMapAndWrapsTheOffset) {
  auto cam = camera();
  auto fx = cam->addComponent<DistortionEffect>();
  fx->distortionMap = std::make_shared<engine::Texture2D>(64, 64, "ripples");
  fx->strength = 0.05f;
  fx->scrollSpeed = {3, -3};
  fx->tiling = {2, 4};
  frame(0.2);                         // offset (0.6, -0.6)
  const auto blits = nextFrame(0.2);  // 1.2 - 1 = 0.2 and -1.2 + 1 = -0.2
  // A Step reads pass, source width and height, destination width and height; 0 x 0 stands for the
  // screen, where the destination is null.
  ASSERT_EQ(steps(blits), (std::vector<Step>{{0, 800, 600, 0, 0}}));
  const auto& p = blits[0].properties;
  EXPECT_EQ(p.getTexture("_DistortionTex"), fx->distortionMap);
  EXPECT_FLOAT_EQ(p.getFloat("_Strength"), 0.05f);
  // xy carries the tiling and zw the scroll offset. Wrapping takes off a whole unit on either side
  // of zero, so the offset keeps its sign: 1.2 gives 0.2 and -1.2 gives -0.2.
  const Vector4 st = p.getVector("_DistortionTex_ST");
  EXPECT_FLOAT_EQ(st.x, 2);
  EXPECT_FLOAT_EQ(st.y, 4);
  EXPECT_NEAR(st.z, 0.2f, 1e-5f);
  EXPECT_NEAR(st.w, -0.2f, 1e-5f);

  // No map, or no strength: the picture is copied as it is.
  for (int i = 0; i < 2; ++i) {
    // The first round takes away the map but keeps the strength, the second does the reverse, so
    // either one alone must be enough to stop the effect.
    fx->distortionMap = i == 0 ? nullptr : std::make_shared<engine::Texture2D>(8, 8);
    fx->strength = i == 0 ? 0.05f : 0;
    EXPECT_TRUE(nextFrame().empty()) << i;
    EXPECT_EQ(Graphics::blits().back().destination, nullptr);
  }
}

TEST_F(FilmEffectsTest, VortexTwistsByItsAngleAndCopiesAtZero) {
  auto cam = camera();
  auto fx = cam->addComponent<Vortex>();
  fx->angle = 90;
  fx->center = {0.25f, 0.75f};
  fx->radius = {0.5f, 0.2f};
  frame();
  const auto blits = nextFrame();
  ASSERT_EQ(steps(blits), (std::vector<Step>{{0, 800, 600, 0, 0}}));
  EXPECT_FLOAT_EQ(blits[0].properties.getFloat("_Angle"), 90);
  EXPECT_EQ(blits[0].properties.getVector("_CenterRadius"), Vector4(0.25f, 0.75f, 0.5f, 0.2f));

  // Centre and radius stay set, so the angle alone decides whether the pass runs.
  fx->angle = 0;
  EXPECT_TRUE(nextFrame().empty());
  EXPECT_EQ(Graphics::blits().back().destination, nullptr);
}

TEST_F(FilmEffectsTest, OldFilmTonesThenScratchesFromTheGameTime) {
  auto cam = camera();
  auto fx = cam->addComponent<OldFilmEffect>();
  fx->flickerSpeed = 0.5f;  // at t = 0.5 the wave is at its top
  fx->flickerAmount = 0.1f;
  fx->scratchSpeed = 3;  // 1.5 scrolls: offset 0.5
  frame(0.25);
  const auto blits = nextFrame(0.25);
  ASSERT_EQ(steps(blits), (std::vector<Step>{{0, 800, 600, 800, 600}, {1, 800, 600, 0, 0}}));
  // The tones go into a depthless temporary of the screen's size, which the scratch pass then
  // reads.
  EXPECT_EQ(blits[0].destination, blits[1].source);
  EXPECT_EQ(blits[0].destination->depth(), 0);
  EXPECT_TRUE(blits[0].destination->isTemporary());
  const auto& p = blits[1].properties;
  EXPECT_EQ(p.getColor("_SepiaColor"), (engine::Color{0.9f, 0.7f, 0.45f, 1}));
  EXPECT_EQ(p.getVector("_Parameter"), Vector4(1, 0.3f, 0.2f, 0.8f));
  // The wave at its top is 1, so the flicker is 1 - 0.1 x 1 = 0.9.
  EXPECT_NEAR(p.getFloat("_Flicker"), 0.9f, 1e-5f);
  EXPECT_NEAR(p.getFloat("_ScratchOffset"), 0.5f, 1e-5f);
  EXPECT_EQ(RenderTexture::temporariesInUse(), 0u);

  // A quarter of a period later the wave is half way: flicker 1 - 0.1 x 0.5.
  EXPECT_NEAR(nextFrame(0.5)[0].properties.getFloat("_Flicker"), 0.95f, 1e-5f);

  // Every amount 0: a plain copy.
  fx->sepiaAmount = fx->grainAmount = fx->scratchAmount = fx->vignetteAmount = 0;
  fx->flickerAmount = 0;
  EXPECT_TRUE(nextFrame().empty());
}

TEST_F(FilmEffectsTest, VignetteBlursSplitsAndDarkensAsConfigured) {
  auto cam = camera();
  auto fx = cam->addComponent<VignetteAndChromaticAberration>();
  frame();
  struct Case {
    const char* name;
    float blur, chromatic, intensity;
    std::vector<Step> steps;
  };
  // The cases share one component, so they also show that nothing of the case before lingers. Blur
  // above 0 adds two runs of pass 0, the first halving 800 x 600 to 400 x 300; chromatic
  // aberration above 0 adds pass 1 at full size; pass 2 ends on the screen. With all three values
  // at 0 no pass is left.
  const std::vector<Case> cases = {
      {"defaults", 0, 0.2f, 0.375f, {{1, 800, 600, 800, 600}, {2, 800, 600, 0, 0}}},
      {"blurred",
       0.5f,
       0.2f,
       0.375f,
       {{0, 800, 600, 400, 300},
        {0, 400, 300, 400, 300},
        {1, 800, 600, 800, 600},
        {2, 800, 600, 0, 0}}},
      {"blur only",
       0.5f,
       0,
       0.375f,
       {{0, 800, 600, 400, 300}, {0, 400, 300, 400, 300}, {2, 800, 600, 0, 0}}},
      {"vignette only", 0, 0, 0.5f, {{2, 800, 600, 0, 0}}},
      {"off", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx->blur = c.blur;
    fx->chromaticAberration = c.chromatic;
    fx->intensity = c.intensity;
    const auto blits = nextFrame();
    EXPECT_EQ(steps(blits), c.steps);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0u);
    // The off case has no blits, and back() on an empty vector is undefined. The check for
    // temporaries still in use stands before this line so that it covers that case too.
    if (blits.empty()) continue;
    const auto& last = blits.back().properties;
    EXPECT_FLOAT_EQ(last.getFloat("_Intensity"), c.intensity);
    EXPECT_FLOAT_EQ(last.getFloat("_ChromaticAberration"), c.chromatic);
    EXPECT_FLOAT_EQ(last.getFloat("_Blur"), c.blur);
    EXPECT_FLOAT_EQ(last.getFloat("_BlurDistance"), 2.5f);
    if (c.blur > 0) {
      // Horizontal taps, then vertical ones scaled by the aspect ratio 800 / 600.
      EXPECT_EQ(blits[0].properties.getVector("_Offsets"), Vector4(0.75f, 0, 0, 0));
      // 0.75 x 800 / 600 = 1, now in y.
      EXPECT_EQ(blits[1].properties.getVector("_Offsets"), Vector4(0, 1, 0, 0));
      EXPECT_EQ(last.getTexture("_VignetteTex"), blits[1].destination);
    } else {
      EXPECT_EQ(last.getTexture("_VignetteTex"), nullptr);
    }
  }
}

TEST_F(FilmEffectsTest, EffectsAreAuthoredFromSceneFilesAndNeedADeviceThatRunsThem) {
  auto cam = engine::instantiate(std::string_view(R"({"name": "Film Camera",
      "components": [{"type": "Camera"},
        {"type": "OldFilmEffect", "fields": {"sepiaAmount": 0.5, "grainAmount": 0.1}},
        {"type": "VignetteAndChromaticAberration", "fields": {"intensity": 0.2, "blur": 1}},
        {"type": "DistortionEffect", "fields": {"strength": 0.1, "scrollSpeed": [0, 0],
          "distortionMap": {"name": "waves", "width": 32, "height": 32}}}]})"));
  ASSERT_NE(cam, nullptr);
  frame();
  // The three in component order, each reading what the one before it wrote.
  const auto blits = nextFrame();
  // The film effect gives 2 blits (0 and 1). The vignette gives 4 (2 to 5), as blur is 1 and the
  // chromatic aberration keeps its default above 0. Distortion gives 1 (6).
  ASSERT_EQ(blits.size(), 2u + 4u + 1u);
  EXPECT_EQ(blits[0].material->shader()->name(), "Custom/OldFilm");
  EXPECT_EQ(blits[0].properties.getVector("_Parameter"), Vector4(0.5f, 0.1f, 0.2f, 0.8f));
  EXPECT_EQ(blits[2].material->shader()->name(), "Custom/VignetteAndChromaticAberration");
  // Alone, the film effect's last blit went to the screen. With effects behind it, its output goes
  // to a texture that the next one reads, and the screen is left to the last blit of the chain.
  EXPECT_EQ(blits[2].source, blits[1].destination);
  EXPECT_EQ(blits[6].material->shader()->name(), "Custom/Distortion");
  EXPECT_EQ(blits[6].source, blits[5].destination);
  EXPECT_EQ(blits[6].destination, nullptr);
  auto map = cam->getComponent<DistortionEffect>()->distortionMap;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->width(), 32);
  // A map of an impossible size is refused with a warning; the effect then copies.
  for (const char* bad : {R"({"width": -4})", R"({"width": 1e12})", R"({"height": "tall"})"}) {
    // The object is still built; a bad map costs it that one field, which stays null.
    auto odd = engine::instantiate(
        nlohmann::json{{"name", "Odd"},
                       {"components",
                        {{{"type", "DistortionEffect"},
                          {"fields", {{"distortionMap", nlohmann::json::parse(bad)}}}}}}});
    ASSERT_NE(odd, nullptr) << bad;
    EXPECT_EQ(odd->getComponent<DistortionEffect>()->distortionMap, nullptr) << bad;
  }

  // Without image effects, or without the shader, each switches itself off.
  configure({{"systemInfo", {{"supportsImageEffects", false}}}});
  auto off = camera();
  auto a = off->addComponent<OldFilmEffect>();
  frame();
  EXPECT_FALSE(a->enabled());
  // The settings start from the defaults again, so the systemInfo entry of the call above is gone
  // and the missing shaders are what switches the effects off.
  configure({{"render", {{"shaders", nlohmann::json::array()}}}});
  auto noShader = camera();
  auto b = noShader->addComponent<VignetteAndChromaticAberration>();
  auto c = noShader->addComponent<DistortionEffect>();
  frame();
  EXPECT_FALSE(b->enabled());
  EXPECT_FALSE(c->enabled());
}

}  // namespace
