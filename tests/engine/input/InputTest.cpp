/*
 * Checks how injected input events become per-frame state, and how the text of an input file
 * becomes such events. The fixture tests queue events with Input::inject, step the engine and read
 * touches, keys, axes and the mouse; an event waits until its frame or time is reached, and one
 * finger takes at most one change a frame. The InputFile tests call the parser alone, without an
 * engine, and check its events, refusals and warnings. Replaying a file joins the two halves:
 * parse first, then inject each event in file order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFile.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::TouchPhase;
using K = engine::InputEvent::Kind;

class InputTest : public ::testing::Test {
 protected:
  // Engine and Input are both static, so frame count, held keys and queued events would carry over
  // between tests; frame numbers in the tests count from this reset.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    Input::reset();
  }
  void TearDown() override {
    Input::reset();
    engine::Engine::reset();
  }
  // One step is 1/30 s, which is what turns an event's time into a frame number below.
  static void frame() { engine::Engine::instance().step(1.0 / 30); }
  // Only builds the event, so a test can still set its frame or time before injecting it.
  static InputEvent touch(K kind, float x, float y, int id = 0) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = {x, y};
    return e;
  }
  // Also serves for axes and virtual buttons, as those are identified by the same name field.
  static InputEvent key(K kind, std::string name) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    return e;
  }
};

TEST_F(InputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
  Input::inject(touch(K::TouchDown, 10, 20));
  EXPECT_EQ(Input::touchCount(), 0);  // due next frame
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).position, engine::Vector2(10, 20));
  // A frame without an event for the finger turns Began into Stationary.
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
  Input::inject(touch(K::TouchMove, 15, 18));
  Input::inject(touch(K::TouchDown, 100, 100, 3));
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous frame's position: (15, 18) - (10, 20) = (5, -2).
  EXPECT_EQ(Input::getTouch(0).deltaPosition, engine::Vector2(5, -2));
  EXPECT_EQ(Input::getTouch(1).fingerId, 3);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
  Input::inject(touch(K::TouchUp, 15, 18));
  frame();
  // A lifted finger stays in the list for one frame as Ended, so that readers can see it go.
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Once finger 0 is dropped, finger 3 moves from index 1 to index 0: an index is not a lasting
  // identity, fingerId is.
  EXPECT_EQ(Input::getTouch(0).fingerId, 3);
  EXPECT_EQ(Input::getTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, AFingerChangesOncePerFrameAndEventsKeepTheirOrder) {
  // Down and up of finger 0 are both due in frame 2. Applying them together would hide the touch
  // from anything that reads once a frame.
  InputEvent down = touch(K::TouchDown, 1, 1);
  down.frame = 2;
  InputEvent up = touch(K::TouchUp, 1, 1);
  up.frame = 2;
  InputEvent other = touch(K::TouchDown, 5, 5, 1);
  other.frame = 2;
  Input::inject(down);
  Input::inject(up);
  Input::inject(other);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  frame();  // frame 2: both fingers go down; the up waits
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  // Only finger 0's up is held back; the down of finger 1, queued after it, is not blocked. The up
  // then applies in frame 3.
  EXPECT_EQ(Input::pendingEvents(), 1u);
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::pendingEvents(), 0u);
}

TEST_F(InputTest, EventsDueByTimeShowInTheFrameThatReachesIt) {
  InputEvent e = key(K::KeyDown, "space");
  // Two steps reach 0.067 s and the third reaches 0.1 s, so the key must show in frame 3 although
  // the sum of the steps may carry a rounding error.
  e.time = 0.1;
  Input::inject(e);
  frame();
  frame();
  EXPECT_FALSE(Input::getKey("space"));
  frame();  // 3 × 1/30 s
  EXPECT_TRUE(Input::getKeyDown("space"));
  EXPECT_EQ(engine::Time::frameCount(), 3);
}

TEST_F(InputTest, KeysButtonsAndAxes) {
  // Injected as "Space" and read back as "space" and "SPACE": key names match without regard to
  // case.
  Input::inject(key(K::KeyDown, "Space"));
  Input::inject(key(K::KeyDown, "d"));
  frame();
  EXPECT_TRUE(Input::getKey("space"));
  EXPECT_TRUE(Input::getKeyDown("SPACE"));
  // The space key also drives the virtual button Jump, and the d key pushes Horizontal to +1.
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
  frame();
  EXPECT_TRUE(Input::getKey("space"));
  // The down edge lasts a single frame, while getKey stays true until the up.
  EXPECT_FALSE(Input::getKeyDown("space"));
  EXPECT_TRUE(Input::getButton("Jump"));
  Input::inject(key(K::KeyUp, "space"));
  // The d key is still held from the first frame, so left adds -1 to its +1 and Horizontal comes
  // to 0.
  Input::inject(key(K::KeyDown, "left"));
  InputEvent axis = key(K::Axis, "Vertical");
  // An axis event sets the value directly, without a key behind it.
  axis.value = -0.5f;
  Input::inject(axis);
  InputEvent fire = key(K::ButtonDown, "Fire1");
  Input::inject(fire);
  frame();
  EXPECT_TRUE(Input::getKeyUp("space"));
  EXPECT_TRUE(Input::getButtonUp("Jump"));
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);  // right and left cancel
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.5f);
  EXPECT_TRUE(Input::getButtonDown("Fire1"));
  // Unknown names answer false or 0 instead of failing.
  EXPECT_FALSE(Input::getKey("nonexistent key"));
  EXPECT_FLOAT_EQ(Input::getAxis("No Such Axis"), 0);
}

TEST_F(InputTest, MouseButtonsPositionAndWheel) {
  // The mouse counts as present only after a mouse event has been applied.
  EXPECT_FALSE(Input::mousePresent());
  Input::inject(touch(K::MouseMove, 100, 50));
  // The press carries its own position and moves the pointer on from 100 to 110 in the same frame.
  InputEvent press = touch(K::MouseDown, 110, 50);
  Input::inject(press);
  InputEvent wheel;
  wheel.kind = K::Scroll;
  wheel.position = {0, 2};
  Input::inject(wheel);
  frame();
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition(), engine::Vector2(110, 50));
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getButton("Fire1"));
  // The pointer travels from x = 0 to 110 in this frame, and the axis reports a tenth of that, 11.
  // The wheel is scaled alike: 2 becomes 0.2.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 11);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.2f);
  frame();
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getMouseButtonDown(0));
  // Wheel movement belongs to the frame that took it and is back at zero in the next one.
  EXPECT_EQ(Input::mouseScrollDelta(), engine::Vector2(0, 0));
  Input::inject(touch(K::MouseUp, 110, 50));
  frame();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_FALSE(Input::getMouseButton(0));
  // A button number beyond those of the mouse reads as not pressed.
  EXPECT_FALSE(Input::getMouseButton(7));
}

// Replays a file's text the way a run does.
void replayText(const std::string& text) {
  std::vector<InputEvent> events;
  std::string error;
  // A failed ASSERT returns from this helper only, so the calling test goes on with no events
  // injected.
  ASSERT_TRUE(engine::InputFile::parse(text, events, &error)) << error;
  for (auto& e : events) Input::inject(std::move(e));
}

TEST_F(InputTest, DueEventsApplyAtTheirFrameWhetherReadOrNot) {
  // The frame-3 tap is listed after the frame-9 one, and nothing reads the input until a tap
  // is due: each still lands in its own frame.
  replayText(R"({"frame": 9, "kind": "tap", "position": [90, 90]})"
             "\n"
             R"({"frame": 3, "kind": "tap", "position": [30, 30]})"
             "\n"
             R"({"frame": 5, "kind": "tap", "position": [50, 50]})"
             "\n");
  struct Seen {
    long long frame;
    TouchPhase phase;
    float x;
  };
  // Each tap is a down and an up with the same frame number. The up has to wait for the frame
  // after the down, hence Began in 3 and Ended in 4.
  const Seen expected[] = {{3, TouchPhase::Began, 30}, {4, TouchPhase::Ended, 30},
                           {5, TouchPhase::Began, 50}, {6, TouchPhase::Ended, 50},
                           {9, TouchPhase::Began, 90}, {10, TouchPhase::Ended, 90}};
  for (const Seen& want : expected) {
    while (engine::Time::frameCount() < want.frame) frame();
    // The Ended frame still lists the finger, so the count is 1 in both frames of a tap.
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << want.frame;
    EXPECT_EQ(Input::getTouch(0).phase, want.phase) << "frame " << want.frame;
    EXPECT_EQ(Input::getTouch(0).position.x, want.x) << "frame " << want.frame;
  }
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::pendingEvents(), 0u);
}

TEST_F(InputTest, AFrameLooksOnlyAtTheEventsItTakes) {
  // Many events far ahead and a long backlog of one finger cost a frame nothing.
  for (int i = 0; i < 200000; ++i) {
    InputEvent e = key(K::KeyDown, "a");
    // These lie far beyond the frames stepped here, so they stay queued to the end and must add
    // nothing to the work counted.
    e.frame = 1000000000 + i;
    Input::inject(e);
  }
  for (int i = 0; i < 1000; ++i) {
    InputEvent e = touch(K::TouchMove, static_cast<float>(i), 0);
    // All 1000 moves are due in frame 1 for the same finger, which can take only one a frame; the
    // rest form the backlog.
    e.frame = 1;
    Input::inject(e);
  }
  InputEvent space = key(K::KeyDown, "space");
  space.frame = 3;
  Input::inject(space);
  frame();
  EXPECT_EQ(Input::lastFrameWork(), 1000u);  // each looked at once, all but one held back
  frame();
  // The backlog is not scanned again: a frame looks only at the finger's next move.
  EXPECT_EQ(Input::lastFrameWork(), 1u);
  frame();
  EXPECT_EQ(Input::lastFrameWork(), 2u);  // the finger's next and the key
  EXPECT_TRUE(Input::getKeyDown("space"));
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(Input::lastFrameWork(), 1u);
  // 3 + 50 = 53 frames have each taken one move, and the key is gone as well: 200000 + 1000 + 1 -
  // 54 leaves 200000 + 1000 - 53.
  EXPECT_EQ(Input::pendingEvents(), 200000u + 1000u - 53u);
}

TEST(InputFileTest, ParsesEventsAndExpandsTaps) {
  const std::string text =
      "# tap the start button, then press space\n"
      "\n"
      R"({"frame": 40, "kind": "tap", "pointer": 1, "position": [667, 375]})"
      "\n"
      R"({"time": 2.5, "kind": "keyDown", "key": "space"})"
      "\n"
      R"({"frame": 3, "kind": "axis", "name": "Horizontal", "value": -1})"
      "\n"
      R"({"frame": 4, "kind": "scroll", "delta": [0, -3]})"
      "\n";
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::InputFile::parse(text, events, &error)) << error;
  // Four event lines give five events because the tap becomes a down and an up; the comment and
  // the blank line give none. Events keep the order of the file, so frame 40 stays ahead of frame
  // 3.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, K::TouchDown);
  EXPECT_EQ(events[1].kind, K::TouchUp);
  EXPECT_EQ(events[1].frame, 40);
  EXPECT_EQ(events[1].pointerId, 1);
  EXPECT_EQ(events[1].position, engine::Vector2(667, 375));
  EXPECT_EQ(events[2].time, 2.5);
  EXPECT_EQ(events[2].name, "space");
  EXPECT_FLOAT_EQ(events[3].value, -1);
  // A scroll's delta travels in the position field.
  EXPECT_EQ(events[4].position, engine::Vector2(0, -3));
}

TEST(InputFileTest, RejectsBadLinesNamingThem) {
  struct Case {
    std::string line, reason;
  };
  const std::vector<Case> cases = {
      {"not json", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"kind": "tap"})", "exactly one of"},
      {R"({"frame": 1, "time": 1, "kind": "tap"})", "exactly one of"},
      {R"({"frame": 0, "kind": "tap"})", "\"frame\""},
      {R"({"time": -1, "kind": "tap"})", "\"time\""},
      {R"({"frame": 1, "kind": "jump"})", "unknown kind \"jump\""},
      {R"({"frame": 1, "kind": "tap", "position": [1]})", "\"position\""},
      {R"({"frame": 1, "kind": "keyDown"})", "\"key\""},
      {R"({"frame": 1, "kind": "axis", "name": "Horizontal"})", "\"value\""},
      {R"({"frame": 1, "kind": "mouseDown", "pointer": 5})", "mouse buttons"},
      {R"({"frame": 1, "kind": "tap", "pointer": -2})", "\"pointer\""},
  };
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    std::string error;
    const std::string text = R"({"frame": 1, "kind": "tap"})"
                             "\n" +
                             c.line + "\n";
    EXPECT_FALSE(engine::InputFile::parse(text, events, &error)) << c.line;
    EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    EXPECT_TRUE(events.empty());
  }
  std::vector<InputEvent> events;
  std::string error;
  // A file that cannot be opened is reported through the same error string as a bad line.
  EXPECT_FALSE(engine::InputFile::load("/nonexistent/input.jsonl", events, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// When a time falls relative to a frame number depends on the step length, so two lines for the
// same finger, key, mouse or typed text may not mix "time" and "frame". Separate fingers may, and
// so may two scrolls.
TEST(InputFileTest, RefusesLinesWhoseOrderDependsOnTheFrameRate) {
  struct Case {
    std::string first, second;
    std::string refusal;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {R"({"frame": 3, "kind": "tap"})",
       R"({"time": 0.5, "kind": "touchMove", "position": [1, 1]})",
       "line 3: \"time\" for finger 0, whose line 2 uses \"frame\""},
      {R"({"frame": 3, "kind": "tap"})", R"({"time": 0.5, "kind": "tap", "pointer": 1})", ""},
      {R"({"time": 1, "kind": "keyDown", "key": "Space"})",
       R"({"frame": 9, "kind": "keyUp", "key": "space"})",
       "line 3: \"frame\" for key \"space\", whose line 2 uses \"time\""},
      {R"({"time": 1, "kind": "mouseMove", "position": [5, 5]})",
       R"({"frame": 9, "kind": "mouseDown", "position": [5, 5]})", "for the mouse"},
      {R"({"time": 1, "kind": "text", "text": "a"})",
       R"({"frame": 2, "kind": "text", "text": "b"})", "for typed text"},
      {R"({"time": 1, "kind": "scroll", "delta": [0, 1]})",
       R"({"frame": 2, "kind": "scroll", "delta": [0, 1]})", ""},
  };
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    std::string error;
    const bool ok = engine::InputFile::parse("# two lines\n" + c.first + "\n" + c.second + "\n",
                                             events, &error);
    EXPECT_EQ(ok, c.refusal.empty()) << c.second << " -> " << error;
    if (!c.refusal.empty()) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
}

TEST(InputFileTest, WarnsOnceForEachKindOfIgnoredInput) {
  std::vector<InputEvent> events;
  std::string error;
  std::vector<std::string> warnings;
  const std::string text = R"({"frame": 1, "kind": "tap", "positon": [5, 5]})"
                           "\n"
                           R"({"frame": 2, "kind": "tap", "positon": [5, 5]})"
                           "\n"
                           R"({"frame": 3, "kind": "keyDown", "key": "spcae", "position": [1, 1]})"
                           "\n"
                           R"({"frame": 4, "kind": "keyDown", "key": "Left Shift"})"
                           "\n"
                           R"({"frame": 5, "kind": "touchDown", "pointer": 2})"
                           "\n";
  ASSERT_TRUE(engine::InputFile::parse(text, events, &error, &warnings)) << error;
  // One warning for each kind, with its lines gathered in it, however many lines are concerned.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(
      warnings[0],
      "fields that are not read are ignored: \"positon\" (lines 1, 2), \"position\" (line 3)");
  EXPECT_EQ(warnings[1], "unknown key names (no keyboard has them): \"spcae\" (line 3)");
  EXPECT_EQ(warnings[2],
            "taps, touches and mouse events without \"position\" are at (0, 0): \"tap\" (lines 1, "
            "2), \"touchDown\" (line 5)");
  // Cleared so that the check below speaks for the second parse alone.
  warnings.clear();
  ASSERT_TRUE(engine::InputFile::parse(R"({"frame": 1, "kind": "tap", "position": [5, 5]})", events,
                                       &error, &warnings));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
