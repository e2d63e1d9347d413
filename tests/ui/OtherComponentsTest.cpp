/*
 * Runs the remaining widget components and checks what they leave behind: canvas scaling, wheel
 * angles and sounds, arc points, material properties, active objects and blits. Two recorders take
 * the place of a material and a line renderer and keep the values written to them. Settings,
 * scripts and the sound player are reached through static calls, so the fixture clears them after
 * each test. Within a test the settings come first, then the objects, then the authored fields,
 * and only then the frames that start and drive the components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/camera/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasScaler.h"
#include "host/LuaEnvSingleton.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/FlyItemInterface.h"
#include "ui/GrayScreen.h"
#include "ui/IndicatorAngle.h"
#include "ui/ParabolaObj.h"
#include "ui/SpineWheel.h"
#include "ui/UIAdapter.h"
#include "ui/WheelSound.h"
#include "ui/WidgetComponents.h"

namespace {

using engine::Vector3;

// A material that remembers what was set on it.
class RecordingMaterial : public MaterialTarget {
 public:
  // A later write replaces the earlier one of that name, so a test sees the last value set.
  void setFloat(std::string_view name, float v) override { floats[std::string(name)] = v; }
  void setColor(std::string_view name, const engine::Color& c) override {
    colors[std::string(name)] = c;
  }
  std::map<std::string, float> floats;
  std::map<std::string, engine::Color> colors;
};

// A line renderer's points.
class RecordingLine : public engine::ComponentOf<RecordingLine>, public LinePoints {
 public:
  // Drops the earlier points, so the count has to be set before the positions; at() in setPosition
  // throws for an index outside that count.
  void setPositionCount(int n) override { points.assign(static_cast<std::size_t>(n), {}); }
  void setPosition(int i, const Vector3& p) override { points.at(static_cast<std::size_t>(i)) = p; }
  std::vector<Vector3> points;
};

class OtherComponentsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerWidgetComponents();
  }
  // What a test puts into these shared places would otherwise outlast it. The player matters most:
  // the one set by the wheel test refers to a local variable of that test.
  void TearDown() override {
    LuaEnvSingleton::destroyEnv();
    WheelSound::setPlayer({});
    engine::Application::configure(nlohmann::json::object());
    UiTest::TearDown();
  }
};

TEST_F(OtherComponentsTest, UIAdapterMatchesHeightOnWideScreensAndWidthOnNarrowOnes) {
  struct Case {
    int w, h;
    float match;
    engine::AspectRatioFitter::AspectMode mode;
  };
  for (const auto& c : std::vector<Case>{
           {2400, 1080, 1, engine::AspectRatioFitter::AspectMode::HeightControlsWidth},
           {1024, 768, 0, engine::AspectRatioFitter::AspectMode::WidthControlsHeight}}) {
    // Comes before addComponent, because the checks below run without a frame in between: the
    // adapter has read the screen size by then.
    engine::Application::configure({{"screenWidth", c.w}, {"screenHeight", c.h}});
    auto go = canvas("Canvas" + std::to_string(c.w));
    auto adapter = go->addComponent<UIAdapter>();
    EXPECT_EQ(adapter->target_resolution, engine::Vector2(1334, 750));
    EXPECT_FLOAT_EQ(adapter->_target_screen_ratio, 1334.0f / 750.0f);
    auto scaler = go->getComponent<engine::CanvasScaler>();
    auto fitter = go->getComponent<engine::AspectRatioFitter>();
    ASSERT_TRUE(scaler && fitter);
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, engine::Vector2(1334, 750));
    // 2400 / 1080 is 2.22, wider than the target's 1.78, so the height is matched (1); 1024 / 768
    // is 1.33, narrower, so the width is (0).
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w;
    EXPECT_EQ(fitter->aspectMode(), c.mode) << c.w;
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 1334.0f / 750.0f);
  }
}

TEST_F(OtherComponentsTest, SpineWheelSpinsToItsSlotAndTellsTheScripts) {
  auto& rt = LuaEnvSingleton::Instance();
  // The wheel finds this global function by its name, so it has to exist before the spin ends.
  rt.doString("ended = {} function SpineWheel_OnWheelEnd_CsharpCall(i) ended[#ended+1] = i end");
  std::vector<std::string> played;
  // Holds a reference to `played`, so it must not be called once this test body has returned.
  WheelSound::setPlayer([&](const std::string& clip, const Vector3& at, float pitch) {
    EXPECT_EQ(at, Vector3(0, 0, 0));
    EXPECT_EQ(pitch, 1);
    played.push_back(clip);
  });
  auto go = engine::GameObject::create("Wheel");
  go->transform().setLocalEulerAngles({0, 0, 10});
  auto wheel = go->addComponent<SpineWheel>();
  // One curve leaves nothing to chance: the spin follows a straight line from 0 to 1 over 5
  // seconds.
  wheel->animationCurves = {engine::AnimationCurve::linear(0, 0, 5, 1)};
  wheel->sounds = {"tick"};
  frame();     // start
  frame(0.1);  // from here on every frame lasts 0.1 s
  // 360 / 8 = 45, the angle for a wheel of eight slots.
  EXPECT_EQ(wheel->anglePerItem, 45);
  wheel->Wheel(3);
  EXPECT_TRUE(wheel->spinning);
  wheel->Wheel(5);  // ignored during the spin
  // 60 frames of 0.1 s are 6 s, enough for the spin of 5 s to finish.
  for (int i = 0; i < 60; ++i) frame(0.1);
  EXPECT_FALSE(wheel->spinning);
  EXPECT_EQ(rt.doString("return table.concat(ended, ',')").text(), "3");
  // The routine's own clock and ticks, step by step: a tick each time 45 degrees have gathered.
  float timer = 0, last = 10, gathered = 0, lastTimer = 0;
  std::size_t ticks = 0;
  // The timer adds 0.1f just as the frames do, so its rounding decides in the same way whether the
  // last step still falls within 5 s.
  while (timer <= 5) {
    lastTimer = timer;
    const float angle = 10 + 1925 * std::min(timer / 5, 1.0f);
    // A step turns the wheel by 1925 * 0.1 / 5 = 38.5 degrees, so two steps (77) are needed to
    // pass 45. The sum then goes back to 0 and the 32 degrees left over are lost, which gives a
    // tick on every second step.
    gathered += angle - last;
    if (gathered >= 45) {
      ++ticks;
      gathered = 0;
    }
    last = angle;
    timer += 0.1f;
  }
  // Five full turns (1800) plus slot 3 (3 * 45 = 135), less the starting angle of 10. A full spin
  // therefore ends at 1935 degrees, which is 135 after the turns are taken off.
  const float want = 10 + (1800 + 135 - 10) * std::min(lastTimer / 5, 1.0f);
  EXPECT_NEAR(go->transform().localEulerAngles().z, std::fmod(want, 360.0f), 1e-2);
  EXPECT_EQ(played.size(), ticks);

  wheel->init(7);
  // 360 / 7 is 51.43; the fraction is cut off.
  EXPECT_EQ(wheel->anglePerItem, 51);
  wheel->init(0);
  // No items give an angle of 0, so the count must not be divided by unchecked.
  EXPECT_EQ(wheel->anglePerItem, 0);
}

// Where a wheel with 16 curves of different paces stands one second into each of `spins`
// spins of a fresh --deterministic run with `settings`.
std::vector<float> wheelAnglesAfterOneSecond(const nlohmann::json& settings, int spins) {
  // Every call starts from a reset engine, so that a run does not continue the random sequence of
  // the one before.
  engine::Engine::reset();
  engine::Application::configure(settings);
  engine::Engine::instance().setDeterministic(true);
  registerWidgetComponents();
  auto go = engine::GameObject::create("Wheel");
  auto wheel = go->addComponent<SpineWheel>();
  // The curves reach 1 after 5, 6, ... 20 seconds, so the angle after one second tells which of
  // them was picked.
  for (int i = 0; i < 16; ++i)
    wheel->animationCurves.push_back(engine::AnimationCurve::linear(0, 0, 5.0f + i, 1));
  uitest::UiTest::frame(0.1);
  std::vector<float> angles;
  for (int s = 0; s < spins; ++s) {
    // Starting each spin from 0 keeps the angle independent of where the last spin stopped.
    go->transform().setLocalEulerAngles({0, 0, 0});
    wheel->Wheel(0);
    for (int i = 0; i < 10; ++i) uitest::UiTest::frame(0.1);
    // Read in mid-spin; the loop after it then lets the spin end, because a call of Wheel() during
    // a spin is ignored.
    angles.push_back(go->transform().localEulerAngles().z);
    while (wheel->spinning) uitest::UiTest::frame(0.1);
  }
  return angles;
}

TEST_F(OtherComponentsTest, SpineWheelPicksItsCurvesTheSameEveryDeterministicRun) {
  const auto first = wheelAnglesAfterOneSecond(nlohmann::json::object(), 4);
  for (int run = 0; run < 2; ++run)
    EXPECT_EQ(wheelAnglesAfterOneSecond(nlohmann::json::object(), 4), first) << run;
  // The default seed is the setting's default; another seed draws another sequence.
  EXPECT_EQ(wheelAnglesAfterOneSecond({{"engine", {{"randomSeed", 1}}}}, 4), first);
  // Four picks out of 16 curves allow 16^4 = 65536 sequences, so two seeds hardly ever share one.
  // As the runs are deterministic, the outcome does not change from one execution to the next.
  const auto other = wheelAnglesAfterOneSecond({{"engine", {{"randomSeed", 7}}}}, 4);
  EXPECT_NE(other, first);
  EXPECT_EQ(wheelAnglesAfterOneSecond({{"engine", {{"randomSeed", 7}}}}, 4), other);
}

TEST_F(OtherComponentsTest, ParabolaEndsBelowTheTargetByTheStepwiseGravity) {
  auto go = engine::GameObject::create("Arc");
  auto line = go->addComponent<RecordingLine>();
  auto arc = std::make_shared<ParabolaObj>();
  // Set before attach(), which wakes the component: the number of points is fixed there, 1 / 0.04
  // = 25.
  arc->dTime = 0.04f;
  ASSERT_TRUE(go->attach(arc));  // awake with the authored fields
  EXPECT_FLOAT_EQ(arc->lifeTime, 1);
  ASSERT_EQ(line->points.size(), 25u);
  arc->DrawParabolaObj({0, 0, 0}, {10, 2, -5});
  EXPECT_EQ(line->points, arc->points);
  const Vector3 last = line->points.back();
  EXPECT_NEAR(last.x, 10, 1e-4);
  EXPECT_NEAR(last.z, -5, 1e-4);
  // Gravity is added step by step and not by the exact formula, so the arc ends 0.7 below the
  // target's height of 2, while x and z arrive exactly.
  EXPECT_NEAR(last.y, 2 - 0.7, 1e-4);
  // One step covers 10 * 0.04 = 0.4, so the start itself is not among the points.
  EXPECT_NEAR(line->points[0].x, 0.4, 1e-5);  // the first point is one step in
}

TEST_F(OtherComponentsTest, FlyItemColoursAndPartsAndTheIndicatorAngle) {
  auto go = engine::GameObject::create("Item");
  auto item = go->addComponent<FlyItemInterface>();
  auto mat = std::make_shared<RecordingMaterial>();
  item->renders = {mat};
  item->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  auto a = engine::GameObject::create("A");
  auto b = engine::GameObject::create("B");
  item->objs = {a, b};
  // The index picks both the colour and the one part that stays active.
  item->setColor(1);
  EXPECT_EQ(mat->colors["_TintColor"], (engine::Color{0, 1, 0, 1}));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  item->setColor(0);
  EXPECT_EQ(mat->colors["_TintColor"], (engine::Color{1, 0, 0, 1}));
  item->setColor(-1);  // the last colour, every part off
  EXPECT_EQ(mat->colors["_TintColor"], (engine::Color{0, 1, 0, 1}));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());

  auto& rt = LuaEnvSingleton::Instance();
  auto hidden = engine::GameObject::create("Hidden");
  item->hideObjs = {hidden};
  item->HideFlyItemObjsByQuality();  // no function set
  EXPECT_TRUE(hidden->activeSelf());
  rt.doString("function low() return false end function high() return true end");
  // The function sits in a static slot, not in the item; its result decides: false leaves the
  // objects active, true hides them.
  FlyItemInterface::luaGlobalFun() = rt.globalFunction("low");
  item->HideFlyItemObjsByQuality();
  EXPECT_TRUE(hidden->activeSelf());
  FlyItemInterface::luaGlobalFun() = rt.globalFunction("high");
  item->HideFlyItemObjsByQuality();
  EXPECT_FALSE(hidden->activeSelf());
  // Emptied while the script environment still exists, since TearDown destroys that and the slot
  // would keep a function from it.
  FlyItemInterface::luaGlobalFun() = {};

  auto indicator = go->addComponent<IndicatorAngle>();
  // The null entry must be skipped; the material next to it still gets the angle.
  indicator->renders = {mat, nullptr};
  indicator->setAngle(42);
  EXPECT_EQ(mat->floats["_Angle"], 42);
  EXPECT_EQ(indicator->angle, 42);
}

// A camera with a grey screen on it, on a device whose settings name a supported grey shader and
// an unsupported one.
std::shared_ptr<GrayScreen> grayCamera(const nlohmann::json& systemInfo) {
  engine::Application::configure({{"render",
                                   {{"shaders",
                                     {{{"name", "Custom/Gray"}, {"passes", 1}},
                                      {{"name", "Custom/Unsupported"}, {"supported", false}}}}}},
                                  {"systemInfo", systemInfo}});
  auto go = engine::GameObject::create("Main Camera");
  go->setTag(engine::Camera::kMainCameraTag);
  go->addComponent<engine::Camera>();
  // No frame has run yet, so the caller can still choose the shader before the component starts.
  return go->addComponent<GrayScreen>();
}

// What the grey screen blitted in the last frame (the camera's own draw left out).
std::vector<engine::BlitRecord> effectBlits() {
  std::vector<engine::BlitRecord> out;
  for (const auto& b : engine::Graphics::blits())
    if (b.source) out.push_back(b);
  return out;
}

TEST_F(OtherComponentsTest, GrayScreenDrawsThePictureThroughItsShaderOrCopiesIt) {
  auto gray = grayCamera(nlohmann::json::object());
  gray->curShader = engine::Shader::find("Custom/Gray");
  gray->grayScaleAmount = 0.25f;
  frame();
  // The first frame started the component; its records are dropped so that exactly one frame is
  // counted.
  engine::Graphics::clearRecords();
  frame();
  auto blits = effectBlits();
  ASSERT_EQ(blits.size(), 1u);
  ASSERT_NE(blits[0].material, nullptr);
  EXPECT_EQ(blits[0].material, gray->curMaterial);
  EXPECT_TRUE(gray->curMaterial->dontSave);
  // Read from the blit's own record, which shows the amount that this draw used.
  EXPECT_FLOAT_EQ(blits[0].properties.getFloat("_LuminosityAmount"), 0.25f);
  EXPECT_EQ(blits[0].destination, nullptr);  // to the screen

  // Disabling drops the material; without a shader the picture is copied as it is.
  gray->setEnabled(false);
  // Checked without a frame in between: the material goes as soon as the component is disabled.
  EXPECT_EQ(gray->curMaterial, nullptr);
  gray->curShader = nullptr;
  gray->setEnabled(true);
  engine::Graphics::clearRecords();
  frame();
  blits = effectBlits();
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].material, nullptr);
  EXPECT_EQ(gray->curMaterial, nullptr);
}

TEST_F(OtherComponentsTest, GrayScreenSwitchesItselfOffWhereItCannotRun) {
  struct Case {
    const char* name;
    nlohmann::json systemInfo;
    const char* shader;
    bool staysOn;
  };
  // A missing shader alone does not switch the component off, as it can still copy the picture. An
  // unsupported shader does, and so does a device without image effects, even when no shader is
  // set.
  const std::vector<Case> cases{
      {"supported shader", nlohmann::json::object(), "Custom/Gray", true},
      {"no shader", nlohmann::json::object(), nullptr, true},
      {"unsupported shader", nlohmann::json::object(), "Custom/Unsupported", false},
      {"no image effects", {{"supportsImageEffects", false}}, nullptr, false},
  };
  for (const auto& c : cases) {
    // Every case gets a whole fixture cycle of its own inside the one that gtest runs around the
    // test, so SetUp and TearDown must both bear being called twice in a row.
    SetUp();
    auto gray = grayCamera(c.systemInfo);
    if (c.shader) gray->curShader = engine::Shader::find(c.shader);
    frame();
    EXPECT_EQ(gray->enabled(), c.staysOn) << c.name;
    TearDown();
  }
}

}  // namespace
