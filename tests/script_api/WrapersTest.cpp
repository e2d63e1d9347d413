/*
 * Checks the Wraper components and helpers that scripts use for audio, quality, shadows,
 * animation, selection, image effects and sorting. A typical test builds its objects in C++,
 * drives them through Lua or by stepping frames, and then reads the resulting engine state or the
 * text a script returns. Lua snippets find the C++ objects by name, and Lua globals last from one
 * eval to the next within a test, which several tests use to record callbacks. The script fixture
 * gives each test a reset engine and a fresh runtime.
 */
#include <gtest/gtest.h>

#include <string>

#include "bind/EngineTypes.h"
#include "effects/VignetteAndChromaticAberration.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/QualitySettings.h"
#include "engine/SceneBuilder.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"
#include "script_api/AnimationInterface.h"
#include "script_api/AudioWaper.h"
#include "script_api/EffectInterface.h"
#include "script_api/EnableBrokenInterface.h"
#include "script_api/QualityManager.h"
#include "script_api/ScriptApiBindings.h"
#include "script_api/SelectableInterface.h"
#include "script_api/ShadowInterface.h"
#include "script_api/StandardEffectsWraper.h"
#include "script_api/WraperComponents.h"
#include "tests/script_api/ScriptWorldFixture.h"

namespace {

class WrapersTest : public scriptapitest::ScriptWorldTest {
 protected:
  // The base part goes first, because it resets the engine and builds the script runtime. The
  // animation components are registered before any test instantiates a scene text that names an
  // Animator.
  void SetUp() override {
    ScriptWorldTest::SetUp();
    engine::registerAnimationComponents();
  }
  // Counts the sources on objects named like instantiated copies. The originals lack the "(Clone)"
  // ending, so the number tells how often AudiosWaper::Play copied a given source.
  static std::size_t copies(const std::string& name) {
    std::size_t n = 0;
    for (auto& s : engine::findObjectsOfType<engine::AudioSource>())
      if (s->gameObject()->name() == name + "(Clone)") ++n;
    return n;
  }
};

TEST_F(WrapersTest, AudiosWaperFallsBackToTheFirstSource) {
  auto clip = engine::AudioClip::create("hit", 800, 1, 8000);
  auto player = engine::GameObject::create("Player")->addComponent<Wraper::AudiosWaper>();
  for (const char* name : {"S0", "S1", "S2"}) {
    auto s = engine::GameObject::create(name)->addComponent<engine::AudioSource>();
    // The originals must not start by themselves; sound is to come from Play alone.
    s->playOnAwake = false;
    s->clip = clip;
    player->source.push_back(s);
  }
  // With three sources the valid indices are 0 to 2. Both -1 and 3 fall back to S0, which makes
  // two copies of it, while 2 is the last valid index and copies S2.
  player->Play(-1, {0, 0, 0}, 1);
  player->Play(3, {0, 0, 0}, 1);
  player->Play(2, {0, 0, 0}, 1);
  frame();
  EXPECT_EQ(copies("S0"), 2u);
  EXPECT_EQ(copies("S2"), 1u);
  EXPECT_EQ(copies("S1"), 0u);

  auto empty = engine::GameObject::create("Empty")->addComponent<Wraper::AudiosWaper>();
  empty->Play(0, {0, 0, 0}, 1);  // no sources: nothing, no crash

  // AudioWaper plays the source itself, which goes after its clip.
  auto own = engine::GameObject::create("Own")->addComponent<engine::AudioSource>();
  own->playOnAwake = false;
  own->clip = clip;
  auto single = engine::GameObject::create("Single")->addComponent<Wraper::AudioWaper>();
  single->source = own;
  single->Play({1, 2, 3}, 1);
  EXPECT_TRUE(own->isPlaying());
  // Here no copy is made: the source's own object is moved to the point passed to Play.
  EXPECT_EQ(own->transform()->position(), engine::Vector3(1, 2, 3));
}

TEST_F(WrapersTest, QualityManagerSelectsLevelsAndResolution) {
  // A rate other than the expected 30, so that the check below shows SetQuality changing it.
  engine::Application::setTargetFrameRate(60);
  struct Case {
    int index, level;
  };
  // Index 0 selects level 3 and index 1 level 2; 5 ends at level 2 as well. The level goes back to
  // 0 before each case, so a call that did nothing would show.
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{5, 2}}) {
    engine::QualitySettings::setQualityLevel(0);
    eval("Wraper.QualityManager.Instance:SetQuality(" + std::to_string(c.index) + ")");
    EXPECT_EQ(engine::QualitySettings::level(), c.level) << c.index;
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  }
  frame();
  // The default size is the 1280 x 720 screen the fixture configured; DesignWidth is a separate
  // value and doesn't follow it.
  EXPECT_EQ(eval("local q = Wraper.QualityManager.Instance return q.DefaultScreenWidth .. 'x' .. "
                 "q.DefaultScreenHeight .. ' ' .. q.DesignWidth"),
            "1280x720 960");
  engine::Screen::setResolution(800, 600, false);
  // Takes the present screen size as the new default instead of returning to the old one: the
  // screen stays 800 wide and DefaultScreenWidth changes from 1280 to 800.
  eval("Wraper.QualityManager.Instance:SetDefaultResolution()");
  EXPECT_EQ(engine::Screen::width(), 800);
  EXPECT_FALSE(engine::Screen::fullScreen());
  EXPECT_EQ(eval("return Wraper.QualityManager.Instance.DefaultScreenWidth"), "800");
}

TEST_F(WrapersTest, ShadowInterfaceFeedsEachRenderersOwnMaterial) {
  auto go = engine::GameObject::create("Hero");
  go->transform().setPosition({1, 2, 3});
  auto skin = go->addComponent<engine::SkinnedMeshRenderer>();
  auto shared = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
  skin->setSharedMaterial(shared);
  auto shadow = go->addComponent<Wraper::ShadowInterface>();
  shadow->renders = {skin};
  // The material values are written during the frame, so they can't be read before it.
  frame();
  // The default direction, normalised.
  EXPECT_NEAR(glm::length(shadow->lightDir), 1.0f, 1e-6f);
  // The values belong to one object, such as its position in _WorldPos. Written to the shared
  // material they would reach every renderer using it, so the renderer's own instance gets them
  // and the shared one must stay without the property.
  auto own = skin->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->getVector("_WorldPos"), engine::Vector4(1, 2, 3, 0));
  EXPECT_EQ(own->getVector("_ShadowPlane"), engine::Vector4(0, 1, 0, 0.1f));
  EXPECT_EQ(own->getVector("_ShadowFadeParams"), engine::Vector4(0, 1.5f, 0.7f, 0));
  EXPECT_FLOAT_EQ(own->getFloat("_ShadowFalloff"), 1.35f);
  EXPECT_FALSE(shared->hasProperty("_WorldPos"));

  // No light and a zero direction stay zero; a light gives its forward.
  auto flat = engine::GameObject::create("Flat")->addComponent<Wraper::ShadowInterface>();
  // Normalising a zero vector would divide by its length 0 and give NaN, which the exact
  // comparison below would catch.
  flat->lightDir = {0, 0, 0};
  auto lit = engine::GameObject::create("Lit")->addComponent<Wraper::ShadowInterface>();
  auto sun = engine::GameObject::create("Sun");
  // A turn of 90 degrees about x points the forward axis (0, 0, 1) straight down, hence the
  // expected y of -1.
  sun->transform().setEulerAngles({90, 0, 0});
  // The field needs a shared pointer, but transform() gives a reference. Going through
  // shared_from_this joins the existing ownership; a new shared pointer made from the address
  // would delete the transform a second time.
  lit->light = std::static_pointer_cast<engine::Transform>(sun->transform().shared_from_this());
  frame();
  EXPECT_EQ(flat->lightDir, engine::Vector3(0, 0, 0));
  EXPECT_NEAR(lit->lightDir.y, -1, 1e-5f);
}

TEST_F(WrapersTest, AnimationEventsReachTheScriptsAndTheLookAtIsFed) {
  eval(
      "heard = {} function OnAnimationEvent_CsharpCall(name, id) heard[#heard + 1] = name .. "
      "':' .. id end");
  auto knight = engine::instantiate(std::string_view(R"(
    {"name": "Knight", "components": [{"type": "Animator", "fields": {
      "defaultState": "Base Layer.Attack", "states": [
        {"name": "Base Layer.Attack", "length": 1, "loop": false, "events": [
          {"time": 0.25, "functionName": "OnAnimationEvent", "stringParameter": "swing"},
          {"time": 0.5, "functionName": "Other", "stringParameter": "ignored"}]}]}}]}
  )"));
  auto animator = knight->getComponent<engine::Animator>();
  animator->ikPass = true;
  auto anim = knight->addComponent<Wraper::AnimationInterface>();
  anim->animator = animator;
  anim->useLookAt = true;
  anim->lookAtPosition = {0, 1, 5};
  // The four parts come back as five weights: the last part, 0.8, is used twice, as the first and
  // the fifth value, with 0.2, 0.4 and 0.6 between them.
  anim->lookAtWeight = {0.2f, 0.4f, 0.6f, 0.8f};
  // The steps add up to 0.1, 0.4 and 0.7 s, so the events at 0.25 and 0.5 both fall inside a step
  // and not on its edge. The state lasts 1 s and hasn't ended.
  frame(0.1);
  frame(0.3);
  frame(0.3);
  // Only the event whose function is OnAnimationEvent gets through to Lua; "Other" leaves no
  // entry. The id is that of the game object, not of the component.
  EXPECT_EQ(eval("return table.concat(heard, ' ')"),
            "swing:" + std::to_string(knight->instanceId()));
  EXPECT_EQ(animator->lookAtWeights(), (std::vector<float>{0.8f, 0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(animator->lookAtPosition(), engine::Vector3(0, 1, 5));

  // Selection callables from the scripts.
  eval("picked = 0");
  auto pick = knight->addComponent<Wraper::SelectableInterface>();
  // "sel" is the same component as "pick", so an action set from Lua runs when C++ calls OnSelect.
  eval(
      "sel = Engine.GameObject.Find('Knight'):GetComponent(Wraper.SelectableInterface) "
      "sel:SetSelectAction(function() picked = picked + 1 end)");
  pick->OnSelect(0);
  pick->OnDeselect();  // none set: nothing
  EXPECT_EQ(eval("return picked"), "1");
}

TEST_F(WrapersTest, SelectableInterfaceIsTheGestureSelectableOfItsObject) {
  // Asking for Engine.Gestures.Selectable finds the SelectableInterface itself, so g reads the
  // selection made through s, and g:Deselect runs the action set on s. Selecting Other takes the
  // selection from Pick, which logs the last "deselect".
  EXPECT_EQ(eval(R"(
    log = {}
    local go = Engine.GameObject("Pick")
    local s = go:AddComponent(Wraper.SelectableInterface)
    s:SetSelectAction(function() log[#log + 1] = "select" end)
    s:SetDeselectAction(function() log[#log + 1] = "deselect" end)
    s:Select()
    s:Select()                                          -- already selected: once
    local g = go:GetComponent(Engine.Gestures.Selectable)
    log[#log + 1] = tostring(g.isSelected)
    g:Deselect()
    s:Select()
    Engine.GameObject("Other"):AddComponent(Engine.Gestures.Selectable):Select()  -- one at a time
    return table.concat(log, " "))"),
            "select true deselect select deselect");
}

TEST_F(WrapersTest, AuthoredFieldsReachScenesAndScripts) {
  // The scene text names the components by type, so they have to be registered before it is
  // instantiated.
  registerWraperComponents();
  auto go = engine::instantiate(std::string_view(R"(
    {"name": "Crate", "components": [
      {"type": "EnableBrokenInterface", "fields": {"Params": [3, -1, 7], "DeadTrigger": "gone"}},
      {"type": "AnimationInterface"}]}
  )"));
  ASSERT_TRUE(go);
  go->addComponent<engine::SkinnedMeshRenderer>();
  auto broken = go->getComponent<Wraper::EnableBrokenInterface>();
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->Params, (std::vector<std::int32_t>{3, -1, 7}));
  // Lists are indexed from 0 in Lua, as in C++: Params[0] is 3 and Params[2] is 7. A plain Lua
  // table, which starts at 1, can be assigned to a list field, and its first entry becomes element
  // 0.
  EXPECT_EQ(eval(R"(
    local go = Engine.GameObject.Find("Crate")
    local b = go:GetComponent(Wraper.EnableBrokenInterface)
    local a = go:GetComponent(Wraper.AnimationInterface)
    local before = #a.renders
    a.renders = {go:GetComponent(Engine.SkinnedMeshRenderer)}
    return table.concat({b.Params[0], b.Params[2], b.DeadTrigger, before, #a.renders,
                         tostring(a.renders[0] == go:GetComponent(Engine.SkinnedMeshRenderer))}, " "))"),
            "3 7 gone 0 1 true");
  // The assignment made in Lua reached the C++ component and not just a copy held by the script.
  EXPECT_EQ(go->getComponent<Wraper::AnimationInterface>()->renders.size(), 1u);
}

// Stand-ins for the image effects the switches name, by their type names (the vignette is the
// host's own).
template <const char* Name>
struct NamedEffect : engine::ComponentOf<NamedEffect<Name>> {
  static constexpr std::string_view kTypeName = Name;
};
// A string literal can't be a template argument, so each name is an array with static storage. Its
// address tells one NamedEffect type from another.
constexpr char kTonemapping[] = "TonemappingColorGrading";
constexpr char kAntialiasing[] = "Antialiasing";
constexpr char kVortex[] = "Vortex";
constexpr char kSunShafts[] = "SunShafts";
constexpr char kMotionBlur[] = "MotionBlur";

TEST_F(WrapersTest, StandardEffectsSwitchOnlyTheNamedEffect) {
  auto cam = engine::GameObject::create("Cam");
  std::vector<std::shared_ptr<engine::Component>> effects = {
      cam->addComponent<NamedEffect<kTonemapping>>(),
      cam->addComponent<NamedEffect<kAntialiasing>>(),
      cam->addComponent<NamedEffect<kVortex>>(),
      cam->addComponent<NamedEffect<kSunShafts>>(),
      cam->addComponent<VignetteAndChromaticAberration>(),
      cam->addComponent<NamedEffect<kMotionBlur>>()};
  // In the same order as the effects above: entry i must be the switch for effects[i], or the loop
  // would test the wrong pair.
  const char* functions[] = {"SetTonemappingColorGradingEnable",
                             "SetAntialiasingEnable",
                             "SetVortexEnable",
                             "SetSunShaftsEnable",
                             "SetVignetteAndChromaticAberrationEnable",
                             "SetMotionBlurEnable"};
  auto bare = engine::GameObject::create("Bare");
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const std::string call = std::string("Wraper.StandardEffectsWraper.") + functions[i];
    eval(call + "(Engine.GameObject.Find('Cam'), false)");
    for (std::size_t j = 0; j < effects.size(); ++j)
      EXPECT_EQ(effects[j]->enabled(), j != i) << functions[i] << " touched " << j;
    // Besides being checked itself, switching back on restores the state the next round needs,
    // since that round expects all effects but its own to be enabled.
    eval(call + "(Engine.GameObject.Find('Cam'), true)");
    EXPECT_TRUE(effects[i]->enabled()) << functions[i];
    // An object without the effect, and no object at all: nothing happens.
    eval(call + "(Engine.GameObject.Find('Bare'), false)");
    // eval expects the script to finish without an error, so these calls are checked although no
    // assertion follows.
    eval(call + "(nil, false)");
  }
}

TEST_F(WrapersTest, EffectInterfaceSortsParticleAndSpriteRenderers) {
  // The layer names have to be configured before nameToID can look up "Effects".
  engine::Application::configure({{"render", {{"sortingLayers", {"Default", "Effects"}}}}});
  const int effectsLayer = engine::SortingLayer::nameToID("Effects");
  auto fx = engine::GameObject::create("Fx")->addComponent<Wraper::EffectInterface>();
  auto sparks = engine::GameObject::create("Sparks");
  auto sparksPs = sparks->addComponent<engine::ParticleSystem>();
  auto sparksRenderer = sparks->addComponent<engine::MeshRenderer>();
  auto bare = engine::GameObject::create("Bare")->addComponent<engine::ParticleSystem>();
  auto glow = engine::GameObject::create("Glow")->addComponent<engine::SpriteRenderer>();
  auto other = engine::GameObject::create("Other")->addComponent<engine::SpriteRenderer>();
  // Sparks is sorted through the renderer beside its particle system. The entries without one must
  // be skipped without stopping the rest of the list.
  fx->particles = {sparksPs, bare, {}};  // one without a renderer, one gone
  fx->sprites = {glow, {}};
  eval("Engine.GameObject.Find('Fx'):GetComponent(Wraper.EffectInterface):setOrder(7)");
  eval("Engine.GameObject.Find('Fx'):GetComponent(Wraper.EffectInterface):setLayer(" +
       std::to_string(effectsLayer) + ")");
  // The two renderers have different types, so both are cast to their common base to share one
  // loop.
  for (auto* r : {static_cast<engine::Renderer*>(sparksRenderer.get()),
                  static_cast<engine::Renderer*>(glow.get())}) {
    EXPECT_EQ(r->sortingOrder, 7) << r->gameObject()->name();
    EXPECT_EQ(r->sortingLayerName(), "Effects") << r->gameObject()->name();
  }
  // Other isn't in the sprite list and keeps the default order and layer, so the setters touch
  // just the listed objects and not every sprite in the scene.
  EXPECT_EQ(other->sortingOrder, 0);
  EXPECT_EQ(other->sortingLayerID, 0);
}

}  // namespace
