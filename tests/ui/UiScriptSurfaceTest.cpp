#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bind/EngineTypes.h"
#include "engine/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEffect.h"
#include "host/LuaEnvSingleton.h"
#include "script_api/FadeWaper.h"
#include "script_api/ScriptApiBindings.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/GrayScreen.h"
#include "ui/HoleMask.h"
#include "ui/PolyganImage.h"
#include "ui/ScrollSnap.h"
#include "ui/UiBindings.h"
#include "ui/WidgetComponents.h"

namespace {

// Scripts reach the UI widgets with the engine types and script utilities published.
class UiScriptSurfaceTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerWidgetComponents();
    // Destroying first makes Instance() build a fresh environment, so globals from an earlier test
    // cannot leak in.
    LuaEnvSingleton::destroyEnv();
    auto& rt = LuaEnvSingleton::Instance();
    publishEngineTypes(rt);
    publishUiWidgets(rt);
    publishScriptUtilities(rt);
  }
  void TearDown() override {
    // Tweens live outside the Lua environment and would otherwise carry on into the next test.
    engine::TweenManager::clear();
    LuaEnvSingleton::destroyEnv();
    engine::Application::configure(nlohmann::json::object());
    UiTest::TearDown();
  }
  // Runs code in the shared environment and returns its result as text, or "<nil>" if there is
  // none. A script error fails the test with its message. Globals last from one call to the next,
  // which some tests rely on.
  static std::string eval(const std::string& code) {
    auto r = LuaEnvSingleton::Instance().doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.text().value_or("<nil>");
  }
};

TEST_F(UiScriptSurfaceTest, CustomMeshesAreGraphicsToScripts) {
  auto c = canvas();
  auto polygonGo = rect("Polygon", *c);
  auto polygon = polygonGo->addComponent<PolyganImage>();
  auto mask = rect("Mask", *c)->addComponent<HoleMask>();
  eval(R"(
    local p = Engine.GameObject.Find("Canvas/Polygon"):GetComponent(PolyganImage)
    p.color = Engine.Color(1, 0, 0, 1)
    p.raycastTarget = false
    p:TweenFade(0, 1):SetEase(Engine.Tweening.Ease.Linear)
    local m = Engine.GameObject.Find("Canvas/Mask"):GetComponent(HoleMask)
    m.color = Engine.Color(0, 0, 0, 0.5)
    m:SetAllDirty()
  )");
  EXPECT_FALSE(polygon->raycastTarget);
  EXPECT_EQ(mask->color(), (engine::Color{0, 0, 0, 0.5f}));
  // Two frames of 0.25 s take the one-second linear fade from 1 to 0 halfway, to 0.5. The red
  // channel must stay at 1, since a fade touches alpha alone.
  frame(0.25);
  frame(0.25);
  EXPECT_NEAR(polygon->color().a, 0.5f, 1e-5);
  EXPECT_EQ(polygon->color().r, 1);
}

TEST_F(UiScriptSurfaceTest, UIEffectsSwitchByObjectOrComponentAndNilDoesNothing) {
  auto c = canvas();
  auto panel = rect("Panel", *c);
  auto icon = rect("Icon", *panel);
  // The icon is inactive, so the checks below also show that the switch reaches effects on
  // inactive children.
  icon->setActive(false);
  auto onPanel = panel->addComponent<engine::UIEffect>();
  auto onIcon = icon->addComponent<engine::UIEffect>();
  auto image = panel->addComponent<engine::Image>();
  // `panel` is assigned without `local`, which makes it a global that the later scripts can use.
  eval(R"(
    panel = Engine.GameObject.Find("Canvas/Panel")
    UtilsWaper.SetUIEffectEnabled(nil, false)
  )");
  EXPECT_TRUE(onPanel->enabled());
  eval("UtilsWaper.SetUIEffectEnabled(panel, false)");
  EXPECT_FALSE(onPanel->enabled());
  EXPECT_FALSE(onIcon->enabled());
  // A component stands for its game object here: passing the Image switches the effects on the
  // panel and below it.
  eval("UtilsWaper.SetUIEffectEnabled(panel:GetComponent(Engine.UI.Image), true)");
  EXPECT_TRUE(onPanel->enabled());
  EXPECT_TRUE(onIcon->enabled());
  // Scripts write the effect mode as a plain number; 3 arrives in C++ as Negative.
  EXPECT_EQ(eval(R"(
    local e = panel:GetComponent(Engine.UI.UIEffect)
    e.effectMode = 3
    e.effectFactor = 0.5
    return e.effectMode .. " " .. e.effectFactor)"),
            "3 0.5");
  EXPECT_EQ(onPanel->effectMode(), engine::UIEffect::EffectMode::Negative);
  (void)image;
}

TEST_F(UiScriptSurfaceTest, GrayScreenTakesItsShaderByName) {
  // The shader must be configured before the script assigns it by name.
  engine::Application::configure(
      {{"render", {{"shaders", {{{"name", "Custom/Gray"}, {"passes", 1}}}}}}});
  auto cam = engine::GameObject::create("Cam");
  auto gray = cam->addComponent<GrayScreen>();
  // The script reads and writes a name, while the C++ field holds the shader that was found for
  // it.
  EXPECT_EQ(eval(R"(
    local g = Engine.GameObject.Find("Cam"):GetComponent(GrayScreen)
    g.curShader = "Custom/Gray"
    g.grayScaleAmount = 0.5
    return g.curShader)"),
            "Custom/Gray");
  ASSERT_NE(gray->curShader, nullptr);
  EXPECT_EQ(gray->grayScaleAmount, 0.5f);
}

TEST_F(UiScriptSurfaceTest, AScriptFillsARecyclingListAndHearsEachItemShown) {
  using uitest::Place;
  auto root = canvas();
  auto view = rect("View", *root, Place{.size = {200, 100}});
  auto scroll = view->addComponent<engine::ScrollRect>();
  // The content hangs from the top edge of the view, and 400 units of content in a 100 unit view
  // leave room to scroll.
  auto content = rect(
      "Content", *view,
      Place{
          .anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {200, 400}});
  scroll->content = engine::RectTransform::of(*content);
  scroll->horizontal = false;
  rect("Item", *root);
  frame();
  // The callback is set before RefillCells, which calls it while the script is still running. Four
  // rows of 30 would cover the 100 unit view, and the list makes a fifth. The template is
  // inactive, and what appears are clones of it.
  EXPECT_EQ(eval(R"(
    local list = Engine.GameObject.Find("Canvas/View"):AddComponent(Engine.UI.RecyclingList)
    local template = Engine.GameObject.Find("Canvas/Item")
    template:SetActive(false)
    list.itemTemplate = template
    list.itemSize = 30
    seen = {}
    list:SetItemCallback(function(t, i) seen[#seen + 1] = i .. "@" .. t.gameObject.name end)
    list.totalCount = 100
    list:RefillCells(0)
    return table.concat(seen, ","))"),
            "0@Item(Clone),1@Item(Clone),2@Item(Clone),3@Item(Clone),4@Item(Clone)");
  auto list = view->getComponent<engine::RecyclingList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->totalCount(), 100);
  // With a speed of 0 the list jumps, so it is not scrolling even right after the call.
  EXPECT_EQ(eval(R"(
    local list = Engine.GameObject.Find("Canvas/View"):GetComponent(Engine.UI.RecyclingList)
    list:ScrollToCell(10, 0)
    return list.isScrolling)"),
            "false");
  frame();
  ASSERT_FALSE(list->shownIndices().empty());
  // The list keeps one item ahead of the target cell, so cell 10 puts index 9 first.
  EXPECT_EQ(list->shownIndices().front(), 9);
  // The indices are fetched before ClearCells and still read 9 and 6 afterwards, so they are a
  // snapshot. From the script this list counts from 0. The six cleared items all go to the pool.
  EXPECT_EQ(eval(R"(
    local list = Engine.GameObject.Find("Canvas/View"):GetComponent(Engine.UI.RecyclingList)
    local shown = list:ShownIndices()
    list:ClearCells()
    return shown[0] .. " " .. #shown .. " " .. list.pooledCount)"),
            "9 6 6");
  EXPECT_TRUE(list->shownIndices().empty());
}

TEST_F(UiScriptSurfaceTest, MaterialsTweenAndFadeFromScripts) {
  engine::Application::configure({{"render", {{"shaders", {"Custom/Dissolve"}}}}});
  auto material = std::make_shared<engine::Material>(engine::Shader::find("Custom/Dissolve"));
  // The tweens run from the material's current values, so the starting points are set first.
  material->setFloat("_Cutoff", 0);
  material->setColor({1, 1, 1, 1});
  material->setColor("_EdgeColor", {1, 1, 1, 1});
  auto& rt = LuaEnvSingleton::Instance();
  rt.setGlobal("material", material);
  eval(R"(
    material:TweenFloat("_Cutoff", 1, 1):SetEase(Engine.Tweening.Ease.Linear)
    material:TweenColor(Engine.Color(0, 0, 0, 1), "_EdgeColor", 1):SetEase(Engine.Tweening.Ease.Linear)
    material:TweenFade(0, 1):SetEase(Engine.Tweening.Ease.Linear)
    FadeWaper.Instance:FadeToFloat(material, "_Glow", 1, 0, 1)
  )");
  // Half of the one-second duration passes, so the linear tweens stand midway between start and
  // target.
  frame(0.25);
  frame(0.25);
  EXPECT_NEAR(material->getFloat("_Cutoff"), 0.5f, 1e-5);
  EXPECT_NEAR(material->color().a, 0.5f, 1e-5);
  EXPECT_NEAR(material->getColor("_EdgeColor").r, 0.5f, 1e-5);
  // The fade: smoothstep of a quarter second's progress after the first frame.
  EXPECT_NEAR(material->getFloat("_Glow"), FadeWaper::smoothstep(0.5f), 1e-5);
  // The count covers the float, colour and fade tweens; the FadeWaper fade is not among them.
  EXPECT_EQ(eval("return material:KillTweens(false)"), "3");
  frame(0.25);
  // Killed tweens stop where they are: another quarter second passes and the value neither moves
  // on nor jumps to its end.
  EXPECT_NEAR(material->getFloat("_Cutoff"), 0.5f, 1e-5);
}

}  // namespace

// The snap scroller's properties and operations, each used as a script would: a horizontal
// 300-wide view in the middle of the screen over five 100-wide pages.
TEST_F(UiScriptSurfaceTest, ScrollSnapShowsItsWholeSurface) {
  using uitest::Place;
  auto root = canvas();
  auto view = rect("View", *root, Place{.size = {300, 100}});
  auto scroll = view->addComponent<engine::ScrollRect>();
  scroll->vertical = false;
  scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
  auto content =
      rect("Content", *view, {.pivot = {0, 0.5f}, .position = {-330, 0}, .size = {500, 100}});
  scroll->content = engine::RectTransform::of(*content);
  std::vector<std::shared_ptr<engine::GameObject>> pages;
  for (int i = 0; i < 5; ++i)
    pages.push_back(rect("Page" + std::to_string(i), *content,
                         {.anchorMin = {0, 0.5f},
                          .anchorMax = {0, 0.5f},
                          .position = {50.0f + 100.0f * static_cast<float>(i), 0},
                          .size = {100, 100}}));
  view->addComponent<ScrollSnap>();
  frame();
  frame();  // its own first placement has run
  engine::PointerEventData drag;
  drag.position = {600, 375};
  LuaEnvSingleton::Instance().setGlobal("drag", &drag);
  EXPECT_EQ(eval(R"(
    local view = Engine.GameObject.Find("Canvas/View")
    local s = view:GetComponent(ScrollSnap)
    local page = function(i) return Engine.GameObject.Find("Canvas/View/Content/Page" .. i).transform end
    local out = {}
    local function add(v) out[#out + 1] = type(v) == "number" and ("%g"):format(v) or tostring(v) end
    got = {}
    s:AddSnapListener(function(i) got[#got + 1] = i end)
    add(s.scrollRect == view:GetComponent(Engine.UI.ScrollRect))
    add(s._snap_horizontal) add(s._snap_vertical)
    s:Initial()                                   -- page 0 to the centre (x 667)
    add(s.index) add(s:GetPos_ContentChild(0).x) add(s:GetChildDis().x)
    s:MoveTo(Engine.Vector3(250, 0, 0), 0)        -- pages 2 and 3 now 50 either side
    add(s:GetPos_ContentChild(0).x) add(s:GetDis_ChildToCenter(page(3)))
    s:Snap_Index_ByDis() add(s.index)             -- the first of a tie
    s:SetChildScale() add(page(2).localScale.x)
    s:InitialChild() add(page(2).localScale.x)
    s:OnBeginDrag(drag)                           -- starts at x 600
    s:CaculateIndex(Engine.Vector2(660, 375)) add(s.index)   -- 60 forwards: one back
    s:Snap_Index_ByDir(Engine.Vector2(605, 375)) add(s.index) -- 5: one on
    s:ExtrudeSnapCB()
    s:SetScrollEnable(false) add(view:GetComponent(Engine.UI.ScrollRect).enabled)
    s:SetScrollEnable(true)
    s:OnEndDrag(drag)                             -- no movement: one on, then the snap
    add(s.index)
    return table.concat(out, " "))"),
            "true true false 0 667 100 417 50 2 0.9 1 1 2 false 3");
  for (int i = 0; i < 15; ++i) frame();
  EXPECT_EQ(eval("return table.concat(got, ',')"), "2,3");
  EXPECT_NEAR(pages[3]->transform().position().x, 667, 1e-3);
}
