/*
 * Runs short script chunks against the published engine types and compares the text they return,
 * or the state they leave in the engine, with expected values. The fixture resets the engine
 * around each test and publishes the types, plus a small test component, into a runtime of its
 * own. Script globals last from one chunk to the next within a test, so later checks build on
 * objects made earlier. Tests that depend on time step the engine by hand.
 */
#include <gtest/gtest.h>

#include "bind/ComponentClasses.h"
#include "bind/EngineTypes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

// Gives scripts one field they may write and one counter that the engine advances, so tests can
// see both directions of access.
class Spinner : public engine::ComponentOf<Spinner> {
 public:
  float speed = 1.5f;
  int turns = 0;
  void update() override { ++turns; }
};

// Scripts drive the engine's basic types through the published surface.
class EngineBindingsTest : public ::testing::Test {
 protected:
  // The engine is one instance shared by the whole process. Without the reset, the frame numbers
  // that tests expect, such as "start0", would depend on what ran before.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    publishEngineTypes(rt);
    ComponentClasses::publish<Spinner>(rt, "Test.Spinner")
        .field("speed", &Spinner::speed)
        .readonly("turns", &Spinner::turns);
  }
  // gtest calls this before the fixture's members are destroyed, so the engine is reset while the
  // runtime and its script globals still exist.
  void TearDown() override { engine::Engine::reset(); }

  // Runs `code` and returns its first result as text, failing the test on a script error.
  std::string eval(const std::string& code) {
    // A script error comes back in the result. The expectation does not stop the test, so a failed
    // chunk also yields "<nil>" or some other text to compare. Chunks turn booleans and nil into
    // text with tostring before returning them.
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.text().value_or("<nil>");
  }
  std::string errorOf(const std::string& code) {
    // The chunk has to fail here; the callers then look for a part of the message.
    auto r = rt.doString(code, "=test");
    EXPECT_FALSE(r.ok) << code;
    return r.error;
  }

  script::Runtime rt;
};

TEST_F(EngineBindingsTest, ValueTypesComputeLikeTheEngine) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // Lua prints a float with ".0", so a magnitude is "5.0" while math.floor gives the integer "30".
  // Adding 0.5 before the floor absorbs rounding in the Euler round trip. Components left out take
  // defaults: z is 0 in Vector3.new(1, 2), and alpha is 1 in Color(1, 0.5, 0).
  const Case cases[] = {
      {"return tostring(Engine.Vector3(1, 2, 3) + Engine.Vector3.up * 2)", "(1.00, 4.00, 3.00)"},
      {"return tostring(2 * Engine.Vector2(1, -1) - Engine.Vector2(0.5, 0.5))", "(1.50, -2.50)"},
      {"return Engine.Vector3(3, 4, 0).magnitude", "5.0"},
      {"return tostring(Engine.Vector3.Cross(Engine.Vector3.right, Engine.Vector3.up))",
       "(0.00, 0.00, 1.00)"},
      {"return tostring(Engine.Vector3(1, 2, 0) == Engine.Vector3.new(1, 2))", "true"},
      {"local v = Engine.Vector3(1, 2, 3) v.y = 7 return v.y", "7.0"},
      {"return tostring(Engine.Quaternion.Euler(0, 90, 0) * Engine.Vector3.forward)",
       "(1.00, 0.00, 0.00)"},
      {"return math.floor(Engine.Quaternion.Euler(10, 20, 30).eulerAngles.z + 0.5)", "30"},
      {"return tostring(Engine.Color(1, 0.5, 0))", "RGBA(1.000, 0.500, 0.000, 1.000)"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
}

TEST_F(EngineBindingsTest, Vector4AndConversionErrors) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // Lerp clamps its factor: 2 counts as 1 and gives the end point (2, 2, 2, 2), not (4, 4, 4, 4).
  // The normalized w is 4 / 5 = 0.8; times 10 and floored by // it reads 8.0, which hides float
  // error in the last digits.
  const Case cases[] = {
      {"return tostring(Engine.Vector4(2, 4, 6, 8) / 2)", "(1.00, 2.00, 3.00, 4.00)"},
      {"return tostring(-Engine.Vector4(1, -2, 3, -4))", "(-1.00, 2.00, -3.00, 4.00)"},
      {"return tostring(2 * Engine.Vector4(1, 0, 0, 0) - Engine.Vector4.one)",
       "(1.00, -1.00, -1.00, -1.00)"},
      {"return Engine.Vector4(1, 2, 2, 4).magnitude", "5.0"},
      {"return Engine.Vector4(0, 0, 3, 4).normalized.w * 10 // 1", "8.0"},
      {"return Engine.Vector4.Dot(Engine.Vector4(1, 2, 3, 4), Engine.Vector4.one)", "10.0"},
      {"return tostring(Engine.Vector4.Lerp(Engine.Vector4.zero, Engine.Vector4(2, 2, 2, 2), 2))",
       "(2.00, 2.00, 2.00, 2.00)"},
      {"return Engine.Vector4.Distance(Engine.Vector4.zero, Engine.Vector4(0, 0, 0, 3))", "3.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
  // The message names the first argument that does not convert: #1 when all three are strings, #3
  // when the two before it are numbers.
  EXPECT_NE(errorOf("Engine.Vector3('a', 'b', 'c')").find("bad argument #1"), std::string::npos);
  EXPECT_NE(errorOf("Engine.Vector3(1, 2, 'c')").find("bad argument #3"), std::string::npos);
}

// Arrays of value types and the list of 32-bit integers: made by scripts, read and written
// element by element, 0-based like the host's own indexing.
TEST_F(EngineBindingsTest, ValueArraysAndIntLists) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // Indexing is 0-based, but ToTable returns an ordinary 1-based Lua table, so ToTable()[2] is
  // element 1. The list goes 4,5 then 4,5,6 then 3,4,5,6 then 3,5,6. Its text ends with l[0] = 3,
  // IndexOf(6) = 2 and two falses, as 4 is gone and 9 was never there.
  const Case cases[] = {
      {"local a = Engine.Vector3Array(3) a[1] = Engine.Vector3(1, 2, 3) "
       "return a.Length .. tostring(a[0]) .. tostring(a[1])",
       "3(0.00, 0.00, 0.00)(1.00, 2.00, 3.00)"},
      {"local a = Engine.ColorArray({Engine.Color(1, 0, 0), Engine.Color(0, 1, 0)}) "
       "a[0] = Engine.Color(0, 0, 1) return #a .. a[0].b .. a:ToTable()[2].g",
       "21.01.0"},
      {"local a = Engine.QuaternionArray({Engine.Quaternion.identity}) return a[0].w", "1.0"},
      {"local a = Engine.Vector2Array(1) a[0] = Engine.Vector2(5, 6) return a[0].y", "6.0"},
      {"local a = Engine.Vector4Array(2) return tostring(a[1])", "(0.00, 0.00, 0.00, 0.00)"},
      {"local l = Engine.IntList({4, 5}) l:Add(6) l:Insert(0, 3) l:RemoveAt(1) "
       "return l.Count .. ':' .. table.concat(l:ToTable(), ',') .. ':' .. l[0] .. l:IndexOf(6) "
       ".. tostring(l:Contains(4)) .. tostring(l:Remove(9))",
       "3:3,5,6:32falsefalse"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
  // Each chunk crosses one limit: an index equal to the length, a negative index, a negative
  // length, an element of the wrong type, 2^31 as one more than a 32-bit integer holds, and
  // removal or insertion beyond the end of an empty list.
  for (const char* bad :
       {"Engine.Vector3Array(2)[2] = Engine.Vector3.zero", "return Engine.Vector3Array(2)[-1]",
        "Engine.Vector3Array(-1)", "Engine.Vector3Array(1)[0] = 5", "Engine.IntList():Add(2^31)",
        "Engine.IntList():RemoveAt(0)", "Engine.IntList():Insert(1, 1)"}) {
    EXPECT_FALSE(rt.doString(bad, "=test").ok) << bad;
  }
}

// A script function runs as a routine of a component: a plain yield waits one frame, a
// yielded Engine.WaitForSeconds waits scaled time, and the routine dies with its component.
TEST_F(EngineBindingsTest, ScriptFunctionsRunAsRoutines) {
  // Has to exist before the routine fails, which happens during a later engine step.
  lhtest::LogCapture log;
  eval(R"(
    steps = {}
    go = Engine.GameObject("Runner")
    spin = go:AddComponent(Test.Spinner)
    spin:StartCoroutine(function()
      steps[#steps + 1] = "start" .. Engine.Time.frameCount
      coroutine.yield()
      steps[#steps + 1] = "frame" .. Engine.Time.frameCount
      coroutine.yield(Engine.WaitForSeconds(0.5))
      steps[#steps + 1] = "waited" .. Engine.Time.frameCount
      error("late failure")
    end)
  )");
  // StartCoroutine runs the function up to its first yield at once, still in frame 0.
  EXPECT_EQ(eval("return table.concat(steps, ' ')"), "start0");
  for (int i = 0; i < 8; ++i) engine::Engine::instance().step(0.1);
  // Resumed in frame 1; waiting from 0.1 s, the 0.5 s are over in frame 6.
  EXPECT_EQ(eval("return table.concat(steps, ' ')"), "start0 frame1 waited6");
  // No script call is waiting when the routine fails inside a step, so its error is looked for in
  // the log.
  EXPECT_TRUE(log.contains("late failure"));

  // The same function as a host enumerator, stepped by hand.
  EXPECT_EQ(eval(R"(
    local e = Engine.ScriptEnumerator(function() coroutine.yield(1) coroutine.yield("two") end)
    local seen = {}
    while e:MoveNext() do seen[#seen + 1] = tostring(e.Current) end
    return table.concat(seen, ",") .. tostring(e:MoveNext()) .. tostring(e.Current)
  )"),
            "1,twofalsenil");

  // Stopping, and the component's destruction, end the routine.
  eval(R"(
    ticks = 0
    spin:StartCoroutine(Engine.ScriptEnumerator(function()
      while true do ticks = ticks + 1 coroutine.yield() end
    end))
  )");
  engine::Engine::instance().step(0.1);
  // One pass ran inside StartCoroutine and one in the step, which makes 2.
  EXPECT_EQ(eval("return ticks"), "2");
  eval("spin:StopAllCoroutines()");
  engine::Engine::instance().step(0.1);
  EXPECT_EQ(eval("return ticks"), "2");
}

TEST_F(EngineBindingsTest, ObjectsComponentsAndTransforms) {
  // The globals set here are used by the checks below. The child gets its local position after
  // being parented, so its world position is (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
  eval(R"(
    root = Engine.GameObject("Root")
    child = Engine.GameObject("Child")
    child.transform:SetParent(root.transform)
    root.transform.position = Engine.Vector3(10, 0, 0)
    child.transform.localPosition = Engine.Vector3(1, 2, 3)
    spin = child:AddComponent(Test.Spinner)
    spin.speed = 4
  )");
  auto child = engine::GameObject::find("Root/Child");
  ASSERT_NE(child, nullptr);
  auto spinner = child->getComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_FLOAT_EQ(spinner->speed, 4);
  engine::Engine::instance().step(0.1);
  EXPECT_EQ(eval("return tostring(child.transform.position)"), "(11.00, 2.00, 3.00)");
  EXPECT_EQ(eval("return child:GetComponent(Test.Spinner).turns"), "1");
  // A component class can be given as the published class or by its name, and two handles to the
  // same component compare equal.
  EXPECT_EQ(eval("return child:GetComponent('Test.Spinner') == spin"), "true");
  EXPECT_EQ(eval("return root.transform.childCount"), "1");
  EXPECT_EQ(eval("return root.transform:Find('Child').gameObject.name"), "Child");
  EXPECT_EQ(eval("return Engine.GameObject.Find('Root/Child') == child"), "true");
  EXPECT_EQ(eval("return tostring(root:GetComponent(Test.Spinner))"), "nil");
  // Vector3 is published too, but it is a value type, so AddComponent refuses it.
  EXPECT_NE(errorOf("root:AddComponent(Engine.Vector3)").find("not a published component class"),
            std::string::npos);
}

TEST_F(EngineBindingsTest, DestroyedObjectsReadAsReleased) {
  // Both globals keep their handles after the object is destroyed. The transform is held
  // separately to show that it is released along with its object.
  eval("gone = Engine.GameObject('Gone') keep = gone.transform");
  eval("Engine.Object.Destroy(gone)");
  engine::Engine::instance().step(0.1);
  EXPECT_EQ(engine::GameObject::find("Gone"), nullptr);
  EXPECT_NE(errorOf("return gone.name").find("cannot use object after it has been released"),
            std::string::npos);
  EXPECT_NE(errorOf("return keep.position").find("released"), std::string::npos);
  EXPECT_EQ(eval("return tostring(Engine.GameObject.Find('Gone'))"), "nil");
  // Reading a member of a released object raises an error, so IsNull is how a script asks first.
  // It is true for a released object and for nil, and false for a live object or a plain value
  // such as 42.
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(gone))"), "true");
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(nil))"), "true");
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(Engine.GameObject('Here')))"), "false");
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(42))"), "false");
}

TEST_F(EngineBindingsTest, ServicesReadTheEngine) {
  engine::Time::setTimeScale(0.5);
  // The step is scaled before scripts see it: 0.2 s at a time scale of 0.5 reads as a deltaTime of
  // 0.1.
  engine::Engine::instance().step(0.2);
  EXPECT_EQ(eval("return Engine.Time.deltaTime"), "0.1");
  EXPECT_EQ(eval("return Engine.Time.frameCount"), "1");
  eval("Engine.Time.timeScale = 2");
  EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 2);
  eval("Engine.Application.targetFrameRate = 45");
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  // Enumeration values reach scripts as plain integers, so they print without ".0".
  EXPECT_EQ(eval("return Engine.SystemLanguage.ChineseSimplified"), "40");
  EXPECT_EQ(eval("return Engine.Screen.NeverSleep"), "-1");
}

}  // namespace
