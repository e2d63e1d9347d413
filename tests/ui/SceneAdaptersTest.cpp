/*
 * Checks that the UI components drive the engine's real line, mesh and sprite renderers and the
 * real sound manager. The tests build game objects in code or from scene JSON, call the component,
 * then read the outcome back from the engine object it should have changed. Component types are
 * registered before a test body runs, since scene data names them by text. Shaders and asset roots
 * come from the application configuration, which outlives a test and is therefore emptied again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/SceneBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "pool_sound/SoundManager.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "ui/FlyItemInterface.h"
#include "ui/IndicatorAngle.h"
#include "ui/ParabolaObj.h"
#include "ui/RendererMaterial.h"
#include "ui/SpineWheel.h"
#include "ui/SpriteNum.h"
#include "ui/SpriteRendererSlot.h"
#include "ui/WheelSound.h"
#include "ui/WidgetComponents.h"

namespace {

using engine::Vector3;

// The UI components working on the scene's own renderers and sound manager.
class SceneAdaptersTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::registerRenderComponents();
    registerWidgetComponents();
  }
  void TearDown() override {
    // Two of the tests replace the application configuration; an empty object keeps their shaders
    // and asset roots from reaching later tests.
    engine::Application::configure(nlohmann::json::object());
    UiTest::TearDown();
  }
};

TEST_F(SceneAdaptersTest, AnArcIsDrawnIntoTheObjectsLineRenderer) {
  auto go = engine::GameObject::create("Arc");
  auto line = go->addComponent<engine::LineRenderer>();
  auto arc = std::make_shared<ParabolaObj>();
  // Set before attach, because the line already has its point count right after it: 1 / 0.04 = 25
  // points, with indices 0 to 24.
  arc->dTime = 0.04f;
  go->attach(arc);
  ASSERT_NE(arc->line, nullptr);
  EXPECT_EQ(line->positionCount(), 25);
  arc->DrawParabolaObj({0, 2, 0}, {10, 2, -5});
  EXPECT_EQ(line->positions(), arc->points);
  // Both ends of the arc lie at height 2, yet the last point is expected at 1.3, so the final
  // sample is not the end point itself.
  EXPECT_NEAR(line->getPosition(24).y, 2 - 0.7, 1e-4);
}

TEST_F(SceneAdaptersTest, RenderersTakeTheValuesOnTheirOwnMaterials) {
  // The shader name has to be configured before Shader::find asks for it below.
  engine::Application::configure({{"render", {{"shaders", {"Custom/Indicator"}}}}});
  // Both components of "Item" point at the same Arrow renderer, so their values must meet on one
  // material. "Bad" refers to itself and has no renderer.
  const auto objects = nlohmann::json::parse(R"([
    {"name": "Item", "components": [
      {"type": "IndicatorAngle", "fields": {"renders": [{"$ref": "Item/Arrow"}, null]}},
      {"type": "FlyItemInterface", "fields": {"colors": [[1, 0, 0, 1]],
                                               "renders": [{"$ref": "Item/Arrow"}]}}],
     "children": [{"name": "Arrow", "components": [{"type": "MeshRenderer"}]}]},
    {"name": "Bad", "components": [
      {"type": "IndicatorAngle", "fields": {"renders": [{"$ref": "Bad"}]}}]}
  ])");
  lhtest::LogCapture log;
  auto roots = engine::SceneBuilder::build(objects, "adapters");
  ASSERT_EQ(roots.size(), 2u);
  auto renderer =
      roots[0]->transform().find("Arrow")->gameObject()->getComponent<engine::Renderer>();
  auto shared = std::make_shared<engine::Material>(engine::Shader::find("Custom/Indicator"));
  renderer->setSharedMaterial(shared);
  auto indicator = roots[0]->getComponent<IndicatorAngle>();
  // The null entry keeps its place in the list, so indices still match the scene data.
  ASSERT_EQ(indicator->renders.size(), 2u);
  EXPECT_EQ(indicator->renders[1], nullptr);
  indicator->setAngle(30);
  // The renderer's own material is a different object from the shared one; the angle must land
  // here, or other users of the shared material would change too.
  auto own = renderer->material();
  EXPECT_NE(own, shared);
  EXPECT_FLOAT_EQ(own->getFloat("_Angle"), 30);
  EXPECT_FALSE(shared->hasProperty("_Angle"));  // the asset is left alone
  roots[0]->getComponent<FlyItemInterface>()->setColor(0);
  // The argument is an index into `colors`; entry 0 is the red from the JSON.
  EXPECT_EQ(own->getColor("_TintColor"), (engine::Color{1, 0, 0, 1}));
  // A reference to an object without a renderer is refused, not turned into a silent target.
  EXPECT_TRUE(roots[1]->getComponent<IndicatorAngle>()->renders.empty());

  // Once the renderer is gone the target takes nothing.
  engine::destroy(renderer);
  // The frame lets the destruction take effect before the next angle is set. `own` keeps the
  // material alive, so the old 30 can still be read from it.
  frame();
  indicator->setAngle(60);
  EXPECT_FLOAT_EQ(own->getFloat("_Angle"), 30);
}

TEST_F(SceneAdaptersTest, SpriteNumbersShowTheirDigitsOnSpriteRenderers) {
  auto holder = engine::GameObject::create("Score");
  auto digit = engine::GameObject::create("Digit");
  // The digit becomes a child before the number is attached, because attaching collects the child
  // renderers.
  digit->transform().setParent(&holder->transform());
  auto renderer = digit->addComponent<engine::SpriteRenderer>();
  auto num = std::make_shared<SpriteNum>();
  // Fourteen sprites: 0 to 9 for the digits, then one each for point, plus, minus and star.
  for (int i = 0; i < 14; ++i)
    num->numSprites.push_back(engine::Sprite::create(nullptr, {0, 0, 10, 20}, {0.5f, 0.5f}, 100,
                                                     "s" + std::to_string(i)));
  holder->attach(num);
  ASSERT_EQ(num->numImages.size(), 1u);
  EXPECT_FALSE(renderer->enabled());  // hidden on awake
  num->baseNumImage = SpriteRendererSlot::of(*digit);
  num->SetNum("42");
  ASSERT_EQ(num->numImages.size(), 2u);
  EXPECT_TRUE(renderer->enabled());
  // The existing renderer takes the first character, 4; the 2 goes to a second renderer made for
  // it.
  EXPECT_EQ(renderer->sprite->name(), "s4");
  // The list holds weak pointers to slots, so the entry is locked and cast to a component to reach
  // its game object.
  auto copy = std::dynamic_pointer_cast<engine::Component>(num->numImages[1].lock());
  ASSERT_NE(copy, nullptr);
  auto second = copy->gameObject()->getComponent<engine::SpriteRenderer>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, renderer);
  EXPECT_EQ(second->sprite->name(), "s2");
  // A shorter number disables the surplus renderer and leaves it in place.
  num->SetNum("7");
  EXPECT_FALSE(second->enabled());
  EXPECT_EQ(SpriteRendererSlot::of(*holder), nullptr);  // neither a slot nor a renderer
}

// A mono 8-bit WAV of `samples` samples at 8000 Hz.
std::string wav(std::uint32_t samples) {
  std::string out;
  // WAV numbers are little-endian, low byte first: 8000 is 0x1F40 and is written as 40 1F 00 00.
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8
  // for the data header make 36, plus one byte per sample.
  u32(36 + samples);
  out += "WAVEfmt ";
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(8000);  // rate
  u32(8000);  // bytes per second
  u16(1);     // block
  u16(8);     // bits
  out += "data";
  u32(samples);
  // Eight-bit PCM is unsigned, so silence is the midpoint 128 and not 0.
  out.append(samples, static_cast<char>(128));
  return out;
}

TEST_F(SceneAdaptersTest, TheWheelClicksThroughTheSoundManager) {
  lhtest::TempDir app;
  // 800 samples at 8000 Hz last 0.1 s.
  app.write("sounds/click.wav", wav(800));
  engine::Application::configure(nlohmann::json::object(), {app.root() + "data", app.root()});
  lhtest::LogCapture log;
  WheelSound::play("sounds/click.wav", {1, 2, 3}, 1.5f);
  auto played = engine::GameObject::find("TempAudio");
  ASSERT_NE(played, nullptr);
  auto source = played->getComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(played->transform().position(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
  // A clip that plays queues one removal; the count must still be 1 after the failed call below.
  EXPECT_EQ(Orl::SoundManager::Instance()->pendingRemovals(), 1u);

  WheelSound::play("sounds/missing.wav", {0, 0, 0}, 1);
  EXPECT_TRUE(log.contains("SpineWheel: cannot play sounds/missing.wav"));
  EXPECT_EQ(Orl::SoundManager::Instance()->pendingRemovals(), 1u);
}

}  // namespace
