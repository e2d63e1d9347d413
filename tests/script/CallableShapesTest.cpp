// Every callable shape the host asks of a script function, converted generically from
// the signature: the script hands a function to a host function, the host calls it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "script/Class.h"
#include "script/Runtime.h"

namespace {

// The engine's value types are glm vectors published as classes.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
struct Transform {
  std::string name;
};
struct PointerEventData {
  int pointerId = 0;
};

// Publishes the engine types and a script function describe(...) that records its arguments as
// text in the global last. A test wraps a C++ signature with seen(), which sends describe through
// a host function and calls it back.
class Shapes : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Class<Vector2>(rt, "Engine.Vector2")
        .constructor<float, float>()
        .op(script::Op::Add, [](const Vector2& a, const Vector2& b) { return a + b; })
        .field("x", &Vector2::x)
        .field("y", &Vector2::y);
    script::Class<Vector3>(rt, "Engine.Vector3").field("x", &Vector3::x).field("z", &Vector3::z);
    script::Class<Transform>(rt, "Engine.Transform").field("name", &Transform::name);
    script::Class<PointerEventData>(rt, "Engine.PointerEventData")
        .field("pointerId", &PointerEventData::pointerId);
    // describe uses select('#', ...) so that nil arguments count too. math.type tells 3 from 3.0,
    // rawequal tells the saved table from a copy, and a zero byte is spelled as a backslash and 0
    // so that it shows in the text.
    ASSERT_TRUE(rt.doString(R"(
      saved = {}
      function describe(...)
        local out = {}
        for i = 1, select('#', ...) do
          local v = select(i, ...)
          local t = type(v)
          if t == 'string' then out[i] = 'string:' .. (v:gsub('%z', '\\0'))
          elseif t == 'number' then out[i] = math.type(v) .. ':' .. tostring(v)
          elseif t == 'table' then out[i] = 'table:' .. (rawequal(v, saved) and 'same' or 'other')
          else out[i] = t .. ':' .. tostring(v) end
        end
        last = table.concat(out, ' ')
      end
    )")
                    .ok);
  }

  // The script passes `describe` to a host function taking std::function<Sig>; the host
  // keeps it and calls it with `args`; returns what the script saw.
  template <class Sig, class... A>
  std::string seen(A... args) {
    std::function<Sig> kept;
    // Publishing a name twice adds an overload, so each signature gets its own: take1, take2 and
    // so on.
    const std::string name = "take" + std::to_string(++counter_);
    // The host function holds a reference to the local kept, so the script must not call it once
    // seen() has returned.
    script::Class<Shapes>(rt, "Probe").function(name, [&kept](std::function<Sig> f) {
      kept = std::move(f);
    });
    EXPECT_TRUE(rt.doString("Probe." + name + "(describe)").ok);
    EXPECT_TRUE(kept);
    // Clearing last keeps the text of an earlier call from passing for this one.
    rt.doString("last = nil");
    kept(args...);
    return rt.globalText("last").value_or("<not called>");
  }

  script::Runtime rt;
  int counter_ = 0;
};

TEST_F(Shapes, EveryShapeReachesTheScriptWithItsArguments) {
  Transform tr{"root"};
  script::TableRef saved = rt.globalTable("saved");
  // The length is given because building the string from the literal alone would stop at the zero
  // byte and leave just "a".
  const script::Bytes bytes(std::string("a\0b", 3));
  using S = std::string;

  EXPECT_EQ(seen<void()>(), "");
  EXPECT_EQ(seen<void(S)>(S("one")), "string:one");
  EXPECT_EQ((seen<void(S, S)>(S("a"), S("b"))), "string:a string:b");
  EXPECT_EQ((seen<void(S, S, S)>(S("a"), S("b"), S("c"))), "string:a string:b string:c");
  EXPECT_EQ((seen<void(S, bool)>(S("reward"), true)), "string:reward boolean:true");
  EXPECT_EQ(seen<void(bool)>(false), "boolean:false");
  EXPECT_EQ(seen<void(std::int32_t)>(-7), "integer:-7");
  EXPECT_EQ(seen<void(float)>(0.5f), "float:0.5");
  EXPECT_EQ(seen<void(double)>(0.25), "float:0.25");
  EXPECT_EQ((seen<void(double, double)>(1.5, -2.0)), "float:1.5 float:-2.0");
  // tostring continues after the type name, so the comparison covers a prefix of 24 characters: 9
  // for "userdata:", 14 for the name and 1 for the colon.
  EXPECT_EQ(seen<void(Vector2)>(Vector2{1, 2}).substr(0, 24), "userdata:Engine.Vector2:");
  // "userdata:" takes 9 characters, so the type name of the first argument starts at index 9.
  EXPECT_EQ((seen<void(Vector3, Vector2)>(Vector3{}, Vector2{})).find("Engine.Vector3"), 9u);
  EXPECT_EQ((seen<void(Transform*, std::int32_t)>(&tr, 3)).substr(0, 26),
            "userdata:Engine.Transform:");
  EXPECT_EQ(seen<void(PointerEventData*)>(nullptr), "nil:nil");
  // The callback receives the very table the script saved, not a copy; rawequal in describe would
  // report 'other' otherwise.
  EXPECT_EQ(seen<void(script::TableRef)>(saved), "table:same");
  EXPECT_EQ((seen<void(S, script::TableRef)>(S("k"), saved)), "string:k table:same");
  EXPECT_EQ((seen<void(S, std::int32_t)>(S("ping"), 30)), "string:ping integer:30");
  EXPECT_EQ((seen<void(std::int32_t, S)>(1, S("x"))), "integer:1 string:x");
  EXPECT_EQ((seen<void(std::int32_t, S, S, S)>(0, S("id"), S("name"), S("token"))),
            "integer:0 string:id string:name string:token");
  EXPECT_EQ((seen<void(std::int32_t, script::TableRef)>(2, saved)), "integer:2 table:same");
  EXPECT_EQ((seen<void(std::int32_t, script::Bytes)>(5, bytes)), "integer:5 string:a\\0b");
  EXPECT_EQ((seen<void(std::int32_t, std::int32_t, script::Bytes)>(1001, 0, bytes)),
            "integer:1001 integer:0 string:a\\0b");
}

TEST_F(Shapes, HostObjectsArriveUsableAndResultsComeBack) {
  std::function<void(Transform*, std::int32_t)> onItem;
  script::Class<Shapes>(rt, "Probe")
      .function("item",
                [&](std::function<void(Transform*, std::int32_t)> f) { onItem = std::move(f); });
  ASSERT_TRUE(rt.doString("Probe.item(function(t, i) t.name = t.name .. '#' .. i end)").ok);
  Transform tr{"cell"};
  onItem(&tr, 4);
  // The pointer reaches the host object itself, so the script's assignment shows in tr. An integer
  // 4 is joined as "4"; a float would have given "cell#4.0".
  EXPECT_EQ(tr.name, "cell#4");

  std::function<void(Vector2)> onScroll;
  script::Class<Shapes>(rt, "Probe").function("scroll", [&](std::function<void(Vector2)> f) {
    onScroll = std::move(f);
  });
  ASSERT_TRUE(rt.doString(R"(
    Probe.scroll(function(v) local w = v + Engine.Vector2(1, 1); sum = w.x + w.y end)
  )")
                  .ok);
  onScroll(Vector2{0.25f, 0.5f});
  // (0.25 + 1) + (0.5 + 1) = 2.75, with operands a float holds exactly.
  EXPECT_EQ(rt.globalText("sum"), "2.75");

  std::function<double(double, double)> combine;
  script::Class<Shapes>(rt, "Probe")
      .function("combine",
                [&](std::function<double(double, double)> f) { combine = std::move(f); });
  ASSERT_TRUE(rt.doString("Probe.combine(function(a, b) return a * b + 1 end)").ok);
  EXPECT_EQ(combine(3, 4), 13.0);

  // nil hands over an empty callable, which the host checks before calling.
  std::function<void()> maybe = [] {};
  script::Class<Shapes>(rt, "Probe").function("maybe", [&](std::function<void()> f) {
    maybe = std::move(f);
  });
  ASSERT_TRUE(rt.doString("Probe.maybe(nil)").ok);
  // It started as a callable lambda, so being empty now shows that nil replaced it.
  EXPECT_FALSE(maybe);
  // A value that is neither function nor nil makes the call fail.
  EXPECT_FALSE(rt.doString("Probe.maybe(42)").ok);
}

}  // namespace
