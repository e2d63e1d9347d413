/*
 * Feeds touch and mouse events into an event system and checks which handlers run, on which object
 * and in what order. A test injects events, runs frame() so that the system handles them, and
 * compares what take() returns with the expected lines. The lines come from Recorder components on
 * two nested panels, which append to one shared journal. Since take() also empties that journal,
 * each comparison covers just the time since the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::PointerEventData;
using K = engine::InputEvent::Kind;
using uitest::Place;
using uitest::UiTest;

// The list is a function-local static, so the components and the test bodies share it, and it
// outlives a single test. SetUp has to clear it.
std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Writes every event it gets as "object:event" into the journal.
class Recorder : public engine::ComponentOf<Recorder>,
                 public engine::PointerEnterHandler,
                 public engine::PointerExitHandler,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerClickHandler,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler,
                 public engine::DropHandler,
                 public engine::ScrollHandler,
                 public engine::SelectHandler,
                 public engine::DeselectHandler {
 public:
  // The object's name comes first because Back and Front both record, and the same event can reach
  // both of them.
  void note(const std::string& what) { journal().push_back(gameObject()->name() + ":" + what); }
  void onPointerEnter(PointerEventData&) override { note("enter"); }
  void onPointerExit(PointerEventData&) override { note("exit"); }
  void onPointerDown(PointerEventData&) override { note("down"); }
  void onPointerUp(PointerEventData&) override { note("up"); }
  void onPointerClick(PointerEventData& d) override {
    note("click" + std::to_string(d.clickCount));
  }
  void onBeginDrag(PointerEventData&) override { note("beginDrag"); }
  // The delta is cut to whole pixels, so (6, 2) is written as "drag6,2".
  void onDrag(PointerEventData& d) override {
    note("drag" + std::to_string(int(d.delta.x)) + "," + std::to_string(int(d.delta.y)));
  }
  void onEndDrag(PointerEventData&) override { note("endDrag"); }
  void onDrop(PointerEventData&) override { note("drop"); }
  void onScroll(PointerEventData& d) override {
    note("scroll" + std::to_string(int(d.scrollDelta.y)));
  }
  void onSelect(engine::BaseEventData&) override { note("select"); }
  void onDeselect(engine::BaseEventData&) override { note("deselect"); }
};

// The frame field keeps its default unless a test sets it. For a scroll, x and y carry the wheel
// amount instead of a place.
InputEvent ev(K kind, float x = 0, float y = 0, int id = 0) {
  InputEvent e;
  e.kind = kind;
  e.pointerId = id;
  e.position = {x, y};
  return e;
}

// A 1334 × 750 overlay canvas with a raycaster and, centred at (667, 375), a back panel of
// 400 × 400 and a front button of 100 × 100 drawn after it.
class EventSystemTest : public UiTest {
 protected:
  // Input and journal are emptied before any object exists, so nothing from an earlier test gets
  // in. The closing frame() runs the new scene once before a test injects anything.
  void SetUp() override {
    UiTest::SetUp();
    Input::reset();
    journal().clear();
    systemGo = engine::GameObject::create("EventSystem");
    system = systemGo->addComponent<engine::EventSystem>();
    root = canvas();
    root->addComponent<engine::GraphicRaycaster>();
    back = rect("Back", *root, Place{.size = {400, 400}});
    back->addComponent<engine::Image>();
    back->addComponent<Recorder>();
    // Front is a child of Back, so a pointer over Front counts as being over Back too, and both
    // get the enter.
    front = rect("Front", *back, Place{.size = {100, 100}});
    front->addComponent<engine::Image>();
    front->addComponent<Recorder>();
    frame();
  }
  void TearDown() override {
    Input::reset();
    UiTest::TearDown();
  }
  std::vector<std::string> take() { return std::exchange(journal(), {}); }

  std::shared_ptr<engine::GameObject> systemGo, root, back, front;
  std::shared_ptr<engine::EventSystem> system;
};

using Lines = std::vector<std::string>;

TEST_F(EventSystemTest, ATapClicksTheFrontMostTarget) {
  Input::inject(ev(K::TouchDown, 667, 375));
  frame();
  // Enter runs from the hit up to its parents.
  EXPECT_EQ(take(), (Lines{"Front:enter", "Back:enter", "Front:down"}));
  EXPECT_TRUE(system->isPointerOverGameObject());
  EXPECT_TRUE(system->isPointerOverGameObject(0));
  Input::inject(ev(K::TouchUp, 667, 375));
  frame();
  // The up comes before the click. A lifted finger no longer hovers, so the exits follow without
  // any move event.
  EXPECT_EQ(take(), (Lines{"Front:up", "Front:click1", "Front:exit", "Back:exit"}));
  frame();
  EXPECT_FALSE(system->isPointerOverGameObject());
  // Outside the button but inside the panel: the panel takes it.
  Input::inject(ev(K::TouchDown, 667 + 150, 375));
  // Down and up are queued together and two frames run before the journal is read, so the check
  // does not depend on both being handled in one frame.
  Input::inject(ev(K::TouchUp, 667 + 150, 375));
  frame();
  frame();
  EXPECT_EQ(take(), (Lines{"Back:enter", "Back:down", "Back:up", "Back:click1", "Back:exit"}));
  // Nothing there at all.
  Input::inject(ev(K::TouchDown, 10, 10));
  frame();
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(system->isPointerOverGameObject());
}

TEST_F(EventSystemTest, ATapBeforeTheEventSystemExistsClicksNothing) {
  engine::destroy(systemGo);
  frame();
  ASSERT_EQ(engine::EventSystem::current(), nullptr);
  // Frame 2 now; the tap goes down at frame 8 and up at frame 9, before there is a system.
  InputEvent down = ev(K::TouchDown, 667, 375);
  down.frame = 8;
  InputEvent up = ev(K::TouchUp, 667, 375);
  up.frame = 8;
  Input::inject(down);
  Input::inject(up);
  while (engine::Time::frameCount() < 20) frame();
  engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
  // Five frames give the new system time to replay the old tap if it were still queued. The empty
  // queue checked below shows that the tap was dropped and not just held back.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(Input::pendingEvents(), 0u);
  // A tap once it exists is clicked.
  Input::inject(ev(K::TouchDown, 667, 375));
  Input::inject(ev(K::TouchUp, 667, 375));
  frame();
  frame();
  EXPECT_EQ(take(), (Lines{"Front:enter", "Back:enter", "Front:down", "Front:up", "Front:click1",
                           "Front:exit", "Back:exit"}));
}

// A click that switches the event system off (a dialog closing with its own event system)
// ends the frame's events there; the pointer data in use is not freed under the module.
TEST_F(EventSystemTest, AClickThatSwitchesTheSystemOffEndsTheEvents) {
  // Deactivates the object that holds the event system from inside that system's own click call.
  // Its line carries no object name, so it can be counted apart from what Recorder writes.
  struct Closer : engine::ComponentOf<Closer>, engine::PointerClickHandler {
    std::shared_ptr<engine::GameObject> target;
    void onPointerClick(PointerEventData&) override {
      journal().push_back("close");
      target->setActive(false);
    }
  };
  engine::ComponentRegistry::instance().add<Closer>();
  auto closer = front->addComponent<Closer>();
  closer->target = systemGo;
  for (const K up : {K::TouchUp, K::MouseUp}) {
    SCOPED_TRACE(up == K::TouchUp ? "touch" : "mouse");
    // The pass before this one left the system inactive, so it is switched on again, and take()
    // drops any lines still in the journal.
    systemGo->setActive(true);
    take();
    Input::inject(ev(up == K::TouchUp ? K::TouchDown : K::MouseDown, 667, 375));
    frame();
    Input::inject(ev(up, 667, 375));
    frame();
    const Lines got = take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(std::count(got.begin(), got.end(), "close"), 1);
    EXPECT_FALSE(systemGo->activeSelf());
    EXPECT_FALSE(system->isPointerOverGameObject());
    frame();
  }
}

TEST_F(EventSystemTest, GroupsAndRaycastTargetsLetThePointerThrough) {
  struct Case {
    const char* name;
    void (*setup)(engine::GameObject& front);
    const char* pressed;  // object that gets the down
  };
  const std::vector<Case> cases{
      {"raycastTarget off",
       [](engine::GameObject& f) { f.getComponent<engine::Image>()->raycastTarget = false; },
       "Back:down"},
      {"group does not block",
       [](engine::GameObject& f) { f.addComponent<engine::CanvasGroup>()->blocksRaycasts = false; },
       "Back:down"},
      {"inactive", [](engine::GameObject& f) { f.setActive(false); }, "Back:down"},
      {"group blocks", [](engine::GameObject& f) { f.addComponent<engine::CanvasGroup>(); },
       "Front:down"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh scene, so a change to Front cannot reach the next one. gtest also
    // calls SetUp before the body and TearDown after it, so both must bear being called twice in a
    // row.
    SetUp();
    c.setup(*front);
    Input::inject(ev(K::TouchDown, 667, 375));
    frame();
    const auto lines = take();
    // Looks for the down alone, as the enter lines differ: with Front out of the way, only Back is
    // entered.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.pressed), lines.end()) << c.name;
    TearDown();
  }
}

TEST_F(EventSystemTest, MovingPastTheThresholdDragsInsteadOfClicking) {
  Input::inject(ev(K::TouchDown, 667, 375));
  frame();
  take();
  Input::inject(ev(K::TouchMove, 667 + 6, 375));  // under the 10 px threshold
  frame();
  EXPECT_TRUE(take().empty());
  // Now about 12.2 px from the press, which passes the threshold. The reported delta counts from
  // the previous move, not from the press: 12 - 6 = 6 and 2 - 0 = 2.
  Input::inject(ev(K::TouchMove, 667 + 12, 375 + 2));
  frame();
  // The pressed object is the dragged one, so it stays pressed (no up) and will not click.
  EXPECT_EQ(take(), (Lines{"Front:beginDrag", "Front:drag6,2"}));
  Input::inject(ev(K::TouchMove, 667 + 160, 375));  // off the button, onto the panel
  frame();
  // Front ends at x = 717 and Back at 867, so x = 827 leaves only Front. The delta is 160 - 12 =
  // 148 across and 0 - 2 = -2 down.
  EXPECT_EQ(take(), (Lines{"Front:exit", "Front:drag148,-2"}));
  Input::inject(ev(K::TouchUp, 667 + 160, 375));
  frame();
  // The drop goes to the object under the pointer, the endDrag to the one being dragged.
  EXPECT_EQ(take(), (Lines{"Front:up", "Back:drop", "Front:endDrag", "Back:exit"}));
}

TEST_F(EventSystemTest, MouseHoversClicksTwiceAndScrolls) {
  Input::inject(ev(K::MouseMove, 667 + 150, 375));
  frame();
  EXPECT_EQ(take(), (Lines{"Back:enter"}));
  Input::inject(ev(K::MouseMove, 667, 375));
  frame();
  // Back was entered by the move before and is still under the pointer, so it gets no second
  // enter.
  EXPECT_EQ(take(), (Lines{"Front:enter"}));
  for (int i = 0; i < 2; ++i) {
    Input::inject(ev(K::MouseDown, 667, 375));
    Input::inject(ev(K::MouseUp, 667, 375));
    frame();
    frame();
  }
  EXPECT_EQ(take(), (Lines{"Front:down", "Front:up", "Front:click1", "Front:down", "Front:up",
                           "Front:click2"}));
  // The pair (0, -3) is the wheel amount and does not move the pointer, which still rests on Front
  // and sends the scroll there.
  Input::inject(ev(K::Scroll, 0, -3));
  frame();
  EXPECT_EQ(take(), (Lines{"Front:scroll-3"}));
  // Unlike a touch, the mouse goes on hovering after its button is released.
  EXPECT_TRUE(system->isPointerOverGameObject(engine::PointerInputModule::kMousePointerId));
  Input::inject(ev(K::MouseMove, 5, 5));
  frame();
  // Exits in the order the objects were entered.
  EXPECT_EQ(take(), (Lines{"Back:exit", "Front:exit"}));
}

TEST_F(EventSystemTest, APressAwayFromTheSelectionDeselectsIt) {
  system->setSelectedGameObject(front);
  // The handler runs inside setSelectedGameObject itself, with no frame() needed.
  EXPECT_EQ(take(), (Lines{"Front:select"}));
  EXPECT_EQ(system->currentSelectedGameObject(), front);
  system->setSelectedGameObject(front);  // already selected: nothing
  EXPECT_TRUE(take().empty());
  Input::inject(ev(K::TouchDown, 10, 10));
  frame();
  EXPECT_EQ(take(), (Lines{"Front:deselect"}));
  EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
  // The current system is the one enabled last.
  auto other = engine::GameObject::create("Other")->addComponent<engine::EventSystem>();
  EXPECT_EQ(engine::EventSystem::current(), other.get());
  // Disabling the newer system makes the earlier one current again, without enabling it anew.
  other->setEnabled(false);
  EXPECT_EQ(engine::EventSystem::current(), system.get());
}

}  // namespace
