/*
 * Exercises the UI, input and tween types as scripts see them: Lua code builds objects, the test
 * injects taps and steps the engine, and further Lua code reads the outcome back as text. Globals
 * set by one eval call stay for the next, because a fixture has one runtime for the whole test.
 * Engine, input and tweens are shared by the whole process, so they are reset around each test.
 * Some tests also capture the log, to check which warnings are given and how often.
 */
#include <gtest/gtest.h>

#include <string>

#include "bind/EngineTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

// Scripts build a small UI, tap it through injected input and tween it.
class UiTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
    engine::Input::reset();
    publishEngineTypes(rt);
  }
  // Runs while `rt` still exists, as the fixture's members are destroyed afterwards; tweens made
  // by a script may have script functions as callbacks.
  void TearDown() override {
    engine::Input::reset();
    engine::TweenManager::clear();
    engine::Engine::reset();
  }
  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.text().value_or("<nil>");
  }
  // A quarter of a second, so four frames make up the one-second tween used below.
  static void frame(double dt = 0.25) { engine::Engine::instance().step(dt); }
  // Injects press and release at the same point before a frame runs, then steps two frames. A tap
  // therefore also moves game time on by half a second.
  static void tap(float x, float y) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::TouchDown;
    e.position = {x, y};
    engine::Input::inject(e);
    e.kind = engine::InputEvent::Kind::TouchUp;
    engine::Input::inject(e);
    frame();
    frame();
  }

  script::Runtime rt;
};

TEST_F(UiTypesTest, AScriptButtonHearsATapAndReadsThePointer) {
  eval(R"(
    local es = Engine.GameObject("EventSystem")
    es:AddComponent(Engine.EventSystems.EventSystem)
    local canvas = Engine.GameObject("Canvas")
    canvas:AddComponent(Engine.UI.Canvas)
    canvas:AddComponent(Engine.UI.GraphicRaycaster)
    local go = Engine.GameObject("Ok")
    go.transform:SetParent(canvas.transform, false)
    local rect = go:AddComponent(Engine.RectTransform)
    rect.sizeDelta = Engine.Vector2(200, 80)
    go:AddComponent(Engine.UI.Image)
    button = go:AddComponent(Engine.UI.Button)
    clicks = 0
    button.onClick:AddListener(function() clicks = clicks + 1 end)
    toggle = Engine.GameObject("T"):AddComponent(Engine.UI.Toggle)
  )");
  frame();
  // This point lies on the 200 x 80 button; (10, 10), tapped next, lies outside it and must leave
  // the count at 1.
  tap(667, 375);
  EXPECT_EQ(eval("return clicks"), "1");
  tap(10, 10);
  EXPECT_EQ(eval("return clicks"), "1");
  EXPECT_EQ(
      eval("return tostring(Engine.EventSystems.EventSystem.current:IsPointerOverGameObject())"),
      "false");
  // `seen` is set by the listener alone, so the text would be "nil" if changing isOn from a script
  // did not call it.
  EXPECT_EQ(eval(R"(
    local seen
    toggle.onValueChanged:AddListener(function(on) seen = on end)
    toggle.isOn = false
    return tostring(seen)
  )"),
            "false");
}

TEST_F(UiTypesTest, ScriptTweensChainAndCallBack) {
  eval(R"(
    local go = Engine.GameObject("Panel")
    done = 0
    tween = go.transform:TweenLocalMove(Engine.Vector3(100, 0, 0), 1)
      :SetEase(Engine.Tweening.Ease.Linear)
      :OnComplete(function() done = done + 1 end)
    panel = go
  )");
  frame();
  frame();
  // Two frames are 0.5 s of a linear one-second move to x = 100, hence 50. The next two frames
  // complete it, which must run the callback once and leave the tween inactive.
  EXPECT_EQ(eval("return panel.transform.localPosition.x"), "50.0");
  frame();
  frame();
  EXPECT_EQ(eval("return done"), "1");
  EXPECT_EQ(eval("return tostring(tween:IsActive())"), "false");
  EXPECT_EQ(eval(R"(
    local s = Engine.Tweening.Tweens.Sequence()
    s:Append(panel.transform:TweenScale(2, 0.5)):AppendCallback(function() done = 10 end)
    return panel.transform:KillTweens(false)
  )"),
            "0");  // the sequence, not the transform, is the target of the parts
}

TEST_F(UiTypesTest, AHostileScriptsDeepTreeAndEndlessInstantLoopsStayBounded) {
  // Builds a chain of 100000 nested objects, deep enough to exhaust the stack of code that
  // recurses once per level. On the lowest object run two tweens that repeat 2147483647 times, one
  // lasting 0 s and one NaN seconds (0 / 0 in Lua), so running their loops to the end within a
  // frame would practically not finish.
  eval(R"(
    local parent = Engine.GameObject("Top")
    top = parent
    for i = 1, 100000 do
      local go = Engine.GameObject(i == 100000 and "Bottom" or "Level")
      go.transform:SetParent(parent.transform)
      parent = go
    end
    bottom = parent
    steps = {0, 0}
    local function endless(i, seconds)
      local t = bottom.transform:TweenLocalMove(Engine.Vector3(1, 0, 0), seconds)
      t:SetLoops(2147483647):OnStepComplete(function()
        steps[i] = steps[i] + 1
        if steps[i] > 10 then t:Kill(false) end  -- a runaway fails the test, not the machine
      end)
    end
    endless(1, 0)
    endless(2, 0 / 0)
  )");
  // An instant tween may complete one loop per frame, so after frame 2 the text is "2 2".
  for (int f = 1; f <= 3; ++f) {
    frame();
    EXPECT_EQ(eval("return steps[1] .. ' ' .. steps[2]"),
              std::to_string(f) + " " + std::to_string(f));
  }
  // Search, activation and destruction each have to get from the top of the chain to its lowest
  // object.
  EXPECT_EQ(eval("return Engine.GameObject.Find('Bottom') == bottom"), "true");
  EXPECT_EQ(eval("top:SetActive(false) return tostring(bottom.activeInHierarchy)"), "false");
  eval("top:SetActive(true) Engine.Object.Destroy(top)");
  // The destruction is checked after a frame has run; by then the lowest object must be gone along
  // with the top.
  frame();
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(bottom))"), "true");
}

// SetDirty has no value to read back: reaching "dirty" without a script error is the check for it.
TEST_F(UiTypesTest, ComponentsReachTheMembersOfThePublishedComponentTheyDeriveFrom) {
  // Each line sets a member of the base class through the derived one and reads it back.
  EXPECT_EQ(eval(R"(
    local go = Engine.GameObject("W")
    local out = {}
    local image = go:AddComponent(Engine.UI.Image)
    image.raycastTarget = false
    out[#out + 1] = tostring(image.raycastTarget)
    image.color = Engine.Color(0, 0, 0, 0.5)
    out[#out + 1] = tostring(image.color.a)
    local button = go:AddComponent(Engine.UI.Button)
    button.interactable = false
    out[#out + 1] = tostring(button.interactable)
    local row = Engine.GameObject("Row"):AddComponent(Engine.UI.HorizontalLayoutGroup)
    row:SetDirty()
    out[#out + 1] = "dirty"
    return table.concat(out, " "))"),
            "false 0.5 false dirty");
}

// A text's alignment, size, colour and wrap by script, the alignment and wrap by name; a scene
// file takes the same names, and the old numbers still load.
TEST_F(UiTypesTest, TextAlignmentGoesByNameInScriptsAndScenes) {
  // An unknown name raises a script error, caught by pcall, and leaves the property alone: the
  // alignment read at the end is still MiddleCenter and the overflow still Overflow. The first
  // value and `wrap` are read before being set and so show the defaults, UpperLeft and Wrap.
  EXPECT_EQ(eval(R"(
    local go = Engine.GameObject("Label")
    local t = go:AddComponent(Engine.UI.Text)
    local before = t.alignment
    t.alignment = "MiddleCenter"
    t.fontSize = 40
    t.color = Engine.Color(1, 0, 0, 1)
    local ok, err = pcall(function() t.alignment = "Middle" end)
    local wrap = t.horizontalOverflow
    t.horizontalOverflow = "Overflow"
    local ok2, err2 = pcall(function() t.horizontalOverflow = "Clip" end)
    return before .. " " .. t.alignment .. " " .. t.fontSize .. " " .. t.color.r .. " " ..
           tostring(ok) .. " " .. tostring(string.find(err, "unknown alignment \"Middle\"", 1, true) ~= nil) ..
           " " .. wrap .. " " .. t.horizontalOverflow .. " " .. tostring(ok2) .. " " ..
           tostring(string.find(err2, "unknown horizontalOverflow \"Clip\"", 1, true) ~= nil)
  )"),
            "UpperLeft MiddleCenter 40 1.0 false true Wrap Overflow false true");
  // Starts after the script part, so the captured lines come from building the scene.
  lhtest::LogCapture log;
  auto roots = engine::SceneBuilder::build(nlohmann::json::parse(R"([
    {"name": "ByName", "components": [{"type": "Text", "fields": {"alignment": "LowerRight"}}]},
    {"name": "ByNumber", "components": [{"type": "Text", "fields": {"alignment": 4}}]},
    {"name": "Wrong", "components": [{"type": "Text", "fields": {"alignment": "Centre"}}]},
    {"name": "Long", "components": [{"type": "Text", "fields": {"horizontalOverflow": "Overflow"}}]}
  ])"),
                                           "scene");
  // The object with the unknown alignment is built as well: a bad field value costs that field
  // alone.
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[3]->getComponent<engine::Text>()->horizontalOverflow(),
            engine::HorizontalWrapMode::Overflow);
  EXPECT_EQ(roots[0]->getComponent<engine::Text>()->alignment(), engine::TextAnchor::LowerRight);
  // The number 4 stands for MiddleCenter.
  EXPECT_EQ(roots[1]->getComponent<engine::Text>()->alignment(), engine::TextAnchor::MiddleCenter);
  // "Centre" is no known name, so the text keeps its default, and the log names the field and the
  // value.
  EXPECT_EQ(roots[2]->getComponent<engine::Text>()->alignment(), engine::TextAnchor::UpperLeft);
  EXPECT_TRUE(log.contains("bad value for Text.alignment: \"Centre\""));
}

// Counts lines and not occurrences: a line that holds the fragment twice adds 1.
int countLines(const lhtest::LogCapture& log, const std::string& fragment) {
  int n = 0;
  for (const auto& line : log.lines()) n += line.text.find(fragment) != std::string::npos;
  return n;
}

// A tap on a canvas that cannot click says once what is missing: the event system, then the
// canvas's raycaster; a canvas with both says nothing.
TEST_F(UiTypesTest, ATapThatCannotClickSaysOnceWhatIsMissing) {
  lhtest::LogCapture log;
  eval(R"(
    bare = Engine.GameObject("Bare")
    bare:AddComponent(Engine.UI.Canvas)
  )");
  frame();
  tap(100, 100);
  // The second tap at the same point is there to show that the warnings are not repeated: both
  // counts below must be 1 and not 2.
  tap(100, 100);
  EXPECT_EQ(countLines(log, "Canvas \"Bare\": a tap clicks nothing: no EventSystem is enabled"), 1);
  EXPECT_EQ(
      countLines(log, "Canvas \"Bare\": a tap clicks nothing on it: it has no GraphicRaycaster"),
      1);
  eval(R"(
    Engine.GameObject("EventSystem"):AddComponent(Engine.EventSystems.EventSystem)
    local ready = Engine.GameObject("Ready")
    ready:AddComponent(Engine.UI.Canvas)
    ready:AddComponent(Engine.UI.GraphicRaycaster)
  )");
  frame();
  tap(100, 100);
  // Looks for this canvas's name alone, because Bare is still in the scene without a raycaster and
  // may have lines of its own in the log.
  EXPECT_FALSE(log.contains("Canvas \"Ready\""));
}

}  // namespace
