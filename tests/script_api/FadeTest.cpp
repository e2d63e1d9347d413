/*
 * Steps frames of chosen lengths and compares the values that fades and tweens have applied by
 * then. Fades go through the shared `FadeWaper`, whose count of running routines shows whether one
 * has ended, and are watched through test doubles that keep each value they receive. The
 * `TweenExtend` tests read the scale, colour or position of real UI elements instead, and use
 * `TweenManager` to see whether a tween is still active.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "script_api/FadeWaper.h"
#include "script_api/TweenExtend.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// Records every value a fade applies.
class RecordingMaterial : public FadeMaterial {
 public:
  // The property name is dropped, so a recorder can follow only one fade at a time.
  void setFloat(std::string_view, float v) override { floats.push_back(v); }
  void setColor(std::string_view, const engine::Color& c) override { colors.push_back(c); }
  std::vector<float> floats;
  std::vector<engine::Color> colors;
};

// Is a component and a vortex effect at once, so `FadeCameraVortex` can find it on the camera's
// object.
class Vortex : public engine::ComponentOf<Vortex>, public VortexEffect {
 public:
  void setAngle(float d) override { angles.push_back(d); }
  std::vector<float> angles;
};

using FadeTest = uitest::UiTest;

TEST_F(FadeTest, SmoothstepValuesAtQuarterSecondFramesNeverReachingTheTarget) {
  auto mat = std::make_shared<RecordingMaterial>();
  FadeWaper::Instance()->FadeToFloat(mat, "_Amount", 1, 0, 1);
  EXPECT_EQ(mat->floats, (std::vector<float>{0}));  // in the frame of the request
  for (int i = 0; i < 6; ++i) frame(0.25);
  // Smoothstep is t * t * (3 - 2t): t = 0.25 gives 0.0625 * 2.5 = 0.15625, 0.5 gives 0.5 and 0.75
  // gives 0.5625 * 1.5 = 0.84375. The six frames cover 1.5 s of a 1 s fade, so the end is passed
  // without a 1 being applied.
  EXPECT_EQ(mat->floats, (std::vector<float>{0, 0.15625f, 0.5f, 0.84375f}));
}

TEST_F(FadeTest, ColourFadesFromEightBitsAndBackToTheSource) {
  auto mat = std::make_shared<RecordingMaterial>();
  FadeWaper::Instance()->FadeToColor(mat, "_Color", 1, {255, 0, 0, 255}, {0, 0, 255, 255});
  ASSERT_EQ(mat->colors.size(), 1u);
  // Byte channels are scaled to the range 0 to 1, so 255 becomes 1.
  EXPECT_EQ(mat->colors[0], (engine::Color{1, 0, 0, 1}));

  // Duration 0: the source once, then set back to it at the next frame.
  auto back = std::make_shared<RecordingMaterial>();
  FadeWaper::Instance()->FadeColor(back, "_Color", 0, {0, 1, 0, 1}, {1, 1, 1, 1});
  frame(0.25);
  // One frame more than the fade needs, to show that no third value follows and the white target
  // is never set.
  frame(0.25);
  EXPECT_EQ(back->colors, (std::vector<engine::Color>{{0, 1, 0, 1}, {0, 1, 0, 1}}));

  auto c = canvas();
  auto image = rect("Image", *c)->addComponent<engine::Image>();
  FadeWaper::Instance()->FadeColorImage(image, 0.5f, {0, 0, 0, 1}, {1, 1, 1, 1});
  frame(0.25);
  EXPECT_FLOAT_EQ(image->color().r, 0.5f);
  frame(0.25);
  // At the full 0.5 s the image is back at its black source instead of the white it was fading to.
  EXPECT_EQ(image->color(), (engine::Color{0, 0, 0, 1}));
}

TEST_F(FadeTest, MissingOrVanishingTargetsEndSilently) {
  // The empty pointers are typed so that both kinds of material a fade accepts are covered.
  FadeWaper::Instance()->FadeToFloat(std::shared_ptr<FadeMaterial>(), "_X", 1, 0, 1);
  FadeWaper::Instance()->FadeToFloat(std::shared_ptr<engine::Material>(), "_X", 1, 0, 1);
  auto cam = engine::GameObject::create("Camera");
  FadeWaper::Instance()->FadeCameraVortex(cam, 1, 0, 90);  // no vortex effect
  EXPECT_EQ(FadeWaper::Instance()->routineCount(), 0u);

  auto vortex = cam->addComponent<Vortex>();
  FadeWaper::Instance()->FadeCameraVortex(cam, 1, 0, 90);
  // Half of the 1 s duration gives half of the 90 degrees.
  frame(0.5);
  EXPECT_EQ(vortex->angles, (std::vector<float>{0, 45}));
  // The effect goes away in mid-fade. The next frames let the destruction take place and the
  // routine notice it, after which the count must be back at 0.
  engine::destroy(*vortex);
  frame(0.1);
  frame(0.1);
  EXPECT_EQ(FadeWaper::Instance()->routineCount(), 0u);
}

TEST_F(FadeTest, TweenExtendShrinksWhilePressedAndLoopsItsEntrance) {
  auto c = canvas();
  auto button = rect("Button", *c);
  auto press = button->addComponent<TweenExtend>();
  engine::PointerEventData data(nullptr);
  press->onPointerDown(data);
  // Twelve frames make 1.2 s, enough for the press tween to settle at 0.8.
  for (int i = 0; i < 12; ++i) frame(0.1);
  EXPECT_NEAR(button->transform().localScale().x, 0.8, 1e-5);
  press->onDeselect(data);
  for (int i = 0; i < 12; ++i) frame(0.1);
  EXPECT_NEAR(button->transform().localScale().x, 1, 1e-5);

  // A colour entrance, linear and looping back and forth: at 0.25 s halfway, at 0.75 s halfway
  // back.
  auto panel = rect("Panel", *c);
  auto img = rect("Icon", *panel)->addComponent<engine::Image>();
  // The entrance starts when the panel is switched on, so the panel stays off until the effect has
  // its type, colours and loop flag.
  panel->setActive(false);
  auto fx = panel->addComponent<TweenExtend>();
  fx->PressTransitionType = TweenExtend::Color;
  fx->ColLoop = true;
  fx->BeginCol = {0, 0, 0, 1};
  fx->EndCol = {1, 1, 1, 1};
  panel->setActive(true);
  EXPECT_EQ(img->color(), (engine::Color{0, 0, 0, 1}));
  // One way takes 0.5 s, so 0.25 s gives 0.5. The same value at 0.75 s is on the way back.
  frame(0.25);
  EXPECT_NEAR(img->color().r, 0.5, 1e-5);
  frame(0.25);
  frame(0.25);
  EXPECT_NEAR(img->color().r, 0.5, 1e-5);
  fx->onPointerDown(data);  // presses do nothing in colour mode
  EXPECT_EQ(panel->transform().localScale().x, 1);
}

// A looping entrance stands still while its element is off or the effect is gone, and starts
// again from the beginning when the element comes back.
TEST_F(FadeTest, TweenExtendLoopsStopWithTheirElement) {
  struct Case {
    TweenExtend::TransitionType type;
    bool destroy;
  };
  for (const Case& k : {Case{TweenExtend::Color, false}, Case{TweenExtend::AnchorPos, false},
                        Case{TweenExtend::Color, true}, Case{TweenExtend::AnchorPos, true}}) {
    const std::string what = std::string(k.type == TweenExtend::Color ? "colour" : "anchor") +
                             (k.destroy ? ", destroyed" : ", switched off");
    // Drops tweens of the previous case, so that the active count further down concerns this one
    // alone.
    engine::TweenManager::clear();
    auto c = canvas();
    auto panel = rect("Panel", *c);
    auto img = panel->addComponent<engine::Image>();
    panel->setActive(false);
    auto fx = panel->addComponent<TweenExtend>();
    fx->PressTransitionType = k.type;
    // Both loops and both ranges are set in each case; `PressTransitionType` decides which of them
    // runs.
    fx->ColLoop = fx->AnchorLoop = true;
    fx->BeginCol = {0, 0, 0, 1};
    fx->EndCol = {1, 1, 1, 1};
    fx->BeginAnchorPos = {0, 0};
    fx->EndAnchorPos = {100, 0};
    panel->setActive(true);
    // Brings both kinds to a scale of 0 to 1, red as it is and x divided by its end position 100,
    // so the same expected numbers serve all cases.
    auto value = [&] {
      return k.type == TweenExtend::Color ? img->color().r : rt(*panel).anchoredPosition().x / 100;
    };
    for (int i = 0; i < 3; ++i) frame(0.1);
    // 0.3 s of a 0.5 s way is 0.6.
    EXPECT_NEAR(value(), 0.6, 1e-4) << what;
    if (k.destroy) {
      engine::destroy(*fx);  // gone at the end of the next frame
    } else {
      panel->setActive(false);
    }
    frame(0.1);
    // Read only after the frame in which a destroyed effect disappears, since the value may still
    // change during that frame.
    const float held = value();
    for (int i = 0; i < 5; ++i) frame(0.1);
    EXPECT_FLOAT_EQ(value(), held) << what;
    // A value at rest is not enough: the tween itself must have left the manager.
    EXPECT_EQ(engine::TweenManager::activeCount(), 0u) << what;
    if (!k.destroy) {
      panel->setActive(true);
      // Switching on applies the start value at once, before any frame runs, and does not resume
      // from `held`.
      EXPECT_FLOAT_EQ(value(), 0) << what;
      frame(0.25);
      EXPECT_NEAR(value(), 0.5, 1e-4) << what;
    }
    engine::destroy(*c);
    frame();
  }
}

}  // namespace
