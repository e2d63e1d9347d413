#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bind/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "host/LuaEnvSingleton.h"
#include "script_api/EventListenerWaper.h"
#include "script_api/EventTriggerListener.h"
#include "script_api/InputWaper.h"
#include "script_api/ScriptApiBindings.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Input;
using engine::InputEvent;
using K = engine::InputEvent::Kind;
using W = EventListenerWaper;
using Lines = std::vector<std::string>;

InputEvent ev(K kind, float x = 667, float y = 375) {
  InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  return e;
}

// A button in the middle of the screen, under an event system fed by injected touches, at 30
// frames per second.
class EventListenerTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Input::reset();
    engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
    auto root = canvas();
    root->addComponent<engine::GraphicRaycaster>();
    button = rect("Button", *root);
    button->addComponent<engine::Image>();
    frame();
  }
  void TearDown() override {
    Input::reset();
    UiTest::TearDown();
  }
  // Holds the button for `frames` frames, then lets go.
  void tap(int frames) {
    Input::inject(ev(K::TouchDown));
    for (int i = 0; i < frames; ++i) frame();
    Input::inject(ev(K::TouchUp));
    frame();
    frame();
  }
  auto note(const std::string& what) {
    return [this, what](engine::PointerEventData*) { lines.push_back(what); };
  }
  Lines take() { return std::exchange(lines, {}); }

  std::shared_ptr<engine::GameObject> button;
  Lines lines;
};

TEST_F(EventListenerTest, ShortTapClicksAndLongHoldPressesEveryFifthFrameWithoutAClick) {
  W::SetOnClickListener(*button, note("click"));
  W::SetOnPressedListener(*button, [this] { lines.push_back("press"); });
  tap(5);  // about 0.17 s
  EXPECT_EQ(take(), (Lines{"click"}));

  // 0.5 s of holding: the long press starts on the frame the held time reaches 0.3 s
  // (the 9th update after the down), then every fifth frame until the pointer goes up.
  tap(15);
  EXPECT_EQ(take(), (Lines{"press", "press"}));
  auto l = EventTriggerListener::Get(*button, true);
  EXPECT_TRUE(l->IsPressed());
  EXPECT_FALSE(l->IsTouchDown());

  // A new press resets the long press: the next short tap clicks again.
  tap(2);
  EXPECT_EQ(take(), (Lines{"click"}));
}

// The frame of the down is not held time: the first long press comes once 0.3 s have passed
// after it, at any frame rate.
TEST_F(EventListenerTest, LongPressStartsAfterThreeTenthsOfHolding) {
  struct Case {
    double dt;
    int frames;  // after the frame of the down
  };
  W::SetOnPressedListener(*button, [this] { lines.push_back("press"); });
  for (const Case& c : {Case{0.1, 3}, Case{1.0 / 30, 9}, Case{0.25, 2}}) {
    Input::inject(ev(K::TouchDown));
    frame(c.dt);
    int after = 0;
    while (take().empty() && after < 20) {
      frame(c.dt);
      ++after;
    }
    EXPECT_EQ(after, c.frames) << c.dt;
    Input::inject(ev(K::TouchUp));
    frame(c.dt);
    frame(c.dt);
    take();
  }
}

TEST_F(EventListenerTest, WithoutPressCallbacksAHoldStillClicks) {
  W::SetOnClickListener(*button, note("click"));
  tap(30);
  EXPECT_EQ(take(), (Lines{"click"}));
  EXPECT_FALSE(EventTriggerListener::Get(*button, true)->IsPressed());
}

TEST_F(EventListenerTest, ForwardingTargetsGateTheCallbacks) {
  for (auto [fn, name] : std::vector<
           std::pair<void (*)(engine::GameObject&, EventListenerWaper::Pointer), std::string>>{
           {&W::setOnDownListener, "down"},
           {&W::setOnUpListener, "up"},
           {&W::SetOnClickListener, "click"},
           {&W::SetOnEnterListener, "enter"},
           {&W::SetOnExitListener, "exit"}})
    fn(*button, note(name));
  // A target that takes no clicks stops every callback.
  auto mute = engine::GameObject::create("Mute");
  W::SetSendEventTarget(*button, mute);
  tap(2);
  EXPECT_EQ(take(), Lines{});

  // A target that takes clicks gets one per event, and the callbacks run.
  auto clicks = rect("Clicks", *canvas("Other"));
  W::SetOnClickListener(*clicks, note("target"));
  W::SetSendEventTarget(*button, clicks);
  tap(2);
  EXPECT_EQ(take(), (Lines{"target", "enter", "target", "down", "target", "up", "target", "click",
                           "target", "exit"}));
}

TEST_F(EventListenerTest, RemovingClicksAndListeners) {
  W::SetOnClickListener(*button, note("first"));
  W::SetOnClickListener(*button, note("second"));
  W::RemoveOnClickListener(*button, false);
  tap(1);
  EXPECT_EQ(take(), (Lines{"first"}));
  W::RemoveOnClickListener(*button, false);
  tap(1);
  EXPECT_EQ(take(), Lines{});
  W::RemoveOnClickListener(*button, false);  // nothing left: nothing happens
  EXPECT_FALSE(EventTriggerListener::Get(*button, true)->click_feedback_map->size());

  // Remove... never attaches; RemoveListener destroys.
  auto bare = rect("Bare", *canvas("C2"));
  W::RemoveOnDownListener(*bare);
  W::RemoveOnClickListener(*bare, true);
  EXPECT_EQ(EventTriggerListener::Get(*bare, true), nullptr);
  W::RemoveListener(*button);
  frame();
  EXPECT_EQ(EventTriggerListener::Get(*button, true), nullptr);
}

TEST_F(EventListenerTest, SizeChangesRunTheRebuildCallbacks) {
  int rebuilt = 0;
  W::SetOnRectTransformRebuild(*button, [&] { ++rebuilt; });
  rt(*button).setSizeDelta({120, 100});
  EXPECT_EQ(rebuilt, 1);
  rt(*button).setAnchoredPosition({5, 5});  // a move is no size change
  EXPECT_EQ(rebuilt, 1);
  W::RemoveOnRectTransformRebuildListener(*button);
  rt(*button).setSizeDelta({100, 100});
  EXPECT_EQ(rebuilt, 1);
}

TEST_F(EventListenerTest, InputQueriesByName) {
  InputEvent key;
  key.kind = K::KeyDown;
  key.name = "space";
  Input::inject(key);
  frame();
  EXPECT_TRUE(InputWaper::GetKeyDown("space"));
  EXPECT_TRUE(InputWaper::GetKey("space"));
  frame();
  EXPECT_FALSE(InputWaper::GetKeyDown("space"));
  EXPECT_TRUE(InputWaper::GetKey("space"));
  InputEvent axis;
  axis.kind = K::Axis;
  axis.name = "Horizontal";
  axis.value = -0.5f;
  Input::inject(axis);
  frame();
  EXPECT_EQ(InputWaper::GetAxis("Horizontal"), -0.5f);
}

// Calls the scripts' update_lua and lateupdate_lua as the host does, from an object made
// before the scene's event system, so its update runs before the event system's.
class ScriptFrameDriver : public engine::ComponentOf<ScriptFrameDriver> {
 public:
  void update() override { LuaEnvSingleton::Instance().callGlobal("update_lua"); }
  void lateUpdate() override { LuaEnvSingleton::Instance().callGlobal("lateupdate_lua"); }
};

class TouchManagerTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Input::reset();
    LuaEnvSingleton::destroyEnv();
    publishEngineTypes(LuaEnvSingleton::Instance());
    publishScriptUtilities(LuaEnvSingleton::Instance());
    engine::GameObject::create("Driver")->addComponent<ScriptFrameDriver>();
    engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
    auto root = canvas();
    root->addComponent<engine::GraphicRaycaster>();
    rect("Button", *root)->addComponent<engine::Image>();
  }
  void TearDown() override {
    Input::reset();
    LuaEnvSingleton::destroyEnv();
    UiTest::TearDown();
  }
};

// Over the UI or not is decided where the touch is now, whichever script hook calls Update.
TEST_F(TouchManagerTest, TouchesOnTheUiNeverReachTheScriptsFromEitherHook) {
  for (const char* mode : {"update", "late"}) {
    auto r = LuaEnvSingleton::Instance().doString(std::string("mode = '") + mode + R"('
      seen = {}
      local function note(what, p) seen[#seen + 1] = ("%s@%g"):format(what, p.x) end
      function onTouchBegin_lua(p) note("begin", p) end
      function onTouchMove_lua(p) note("move", p) end
      function onTouchEnd_lua(p) note("end", p) end
      tm = TouchManager() tm:Init()
      function update_lua() if mode == "update" then tm:Update() end end
      function lateupdate_lua() if mode == "late" then tm:Update() end end)");
    ASSERT_TRUE(r.ok) << r.error;
    frame();
    for (float x : {667.0f, 100.0f}) {  // on the button, then away from it
      Input::inject(ev(K::TouchDown, x));
      frame();
      frame();
      Input::inject(ev(K::TouchMove, x + 10));
      frame();
      Input::inject(ev(K::TouchUp, x + 10));
      frame();
      frame();
    }
    EXPECT_EQ(LuaEnvSingleton::Instance()
                  .doString("return table.concat(seen, ' ')")
                  .text()
                  .value_or("<nil>"),
              "begin@100 move@110 end@110")
        << mode;
  }
}

}  // namespace
