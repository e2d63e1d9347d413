/*
 * Publishes small host types to a Lua runtime and checks, by running short scripts, what the
 * binding layer makes of them: constructors, overloads, fields, operators, inheritance, ownership
 * and conversion errors. The fixture builds a new runtime for each test and publishes Vec, Random
 * and an enum in it; tests add further classes or extend these by publishing the same name again.
 * Code expected to work goes through run(), which returns the script's results, and code expected
 * to raise goes through failure(), which returns the error text. Some host types keep static state
 * that outlives a runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "script/Class.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

struct Vec {
  double x = 0, y = 0;
  Vec() = default;
  Vec(double a, double b) : x(a), y(b) {}
  double length() const { return std::sqrt(x * x + y * y); }
};

struct Random {
  std::int32_t seed = 1;
  // Being const is enough for field() to publish it read-only.
  const std::string kind = "lcg";
  std::int32_t draws = 0;
  std::uint32_t state = 1;
  Random() = default;
  explicit Random(std::int32_t s) : seed(s) {}
  // The factor of ten shows which constructor ran: 7 with a text gives seed 70, 7 alone gives 7.
  Random(std::int32_t s, std::string) : seed(s * 10) {}
  // Steps a linear congruential generator and maps the state into [lo, hi). hi must be greater
  // than lo: equal bounds would divide by zero. The state is unsigned, so its overflow is well
  // defined, whereas hi - lo must fit a signed 32-bit integer. From state 1 the first step gives
  // 1103527590, so next(0, 100) returns 90.
  std::int32_t next(std::int32_t lo, std::int32_t hi) {
    ++draws;
    state = state * 1103515245u + 12345u;
    return lo + static_cast<std::int32_t>(state % static_cast<std::uint32_t>(hi - lo));
  }
  std::int32_t getDraws() const { return draws; }
  void setDraws(std::int32_t d) { draws = d; }
};

std::string pick() { return "none"; }
std::string pickInt(std::int64_t v) { return "int " + std::to_string(v); }
// Scaling by ten keeps the first decimal in the cast to int: 0.5 becomes "num 5".
std::string pickNum(double v) { return "num " + std::to_string(static_cast<int>(v * 10)); }
std::string pickText(const std::string& s) { return "text " + s; }
std::string pickVec(const Vec& v) { return "vec " + std::to_string(static_cast<int>(v.x)); }
std::string pickTwo(std::int64_t a, const std::string& b) { return "two " + std::to_string(a) + b; }

struct Shape {
  virtual ~Shape() = default;
  std::string label = "shape";
  virtual std::string name() const { return "shape"; }
  // Goes through the virtual name(), so a Circle greets as "circle" although this method is
  // published for Shape.
  std::string greet(const std::string& who) const { return name() + " greets " + who; }
};
struct Circle : Shape {
  double radius = 2;
  std::string name() const override { return "circle"; }
};

struct Node {
  std::string name;
  explicit Node(std::string n) : name(std::move(n)) {}
  std::string getName() const { return name; }
};

// Counts live and destroyed objects. Declaring the copy constructor suppresses the implicit move,
// so moves count as copies and a stray temporary would show up in destroyed.
struct Counted {
  static inline int alive = 0;
  static inline int destroyed = 0;
  Counted() { ++alive; }
  Counted(const Counted&) { ++alive; }
  ~Counted() {
    --alive;
    ++destroyed;
  }
};

struct Thrower {
  void fail() { throw std::runtime_error("host side failure"); }
};

enum class DirectoryType { ReadPath = 0, WritePath = 1, FixPath = 2 };

struct Settings {
  static inline bool isCanLog = false;
  static inline const std::int32_t version = 3;
};

std::tuple<bool, std::string> decompress(const script::Bytes& in) {
  if (in.data.empty()) return {false, ""};
  return {true, "inflated:" + in.data};
}

class ClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Add and Mul carry an overload for either operand order, since Lua calls the same metamethod
    // for v + 1 and 1 + v and passes the operands as written. Lt and Le go by length, Eq by both
    // coordinates, and ToString and Concat cut coordinates to integers.
    script::Class<Vec>(rt, "Engine.Vector2", "A 2D vector.")
        .constructor<>()
        .constructor<double, double>()
        .field("x", &Vec::x)
        .field("y", &Vec::y)
        .property("magnitude", &Vec::length)
        .op(script::Op::Add, [](const Vec& a, const Vec& b) { return Vec(a.x + b.x, a.y + b.y); })
        .op(script::Op::Add, [](const Vec& a, double s) { return Vec(a.x + s, a.y + s); })
        .op(script::Op::Add, [](double s, const Vec& a) { return Vec(a.x + s, a.y + s); })
        .op(script::Op::Sub, [](const Vec& a, const Vec& b) { return Vec(a.x - b.x, a.y - b.y); })
        .op(script::Op::Mul, [](const Vec& a, double s) { return Vec(a.x * s, a.y * s); })
        .op(script::Op::Mul, [](double s, const Vec& a) { return Vec(a.x * s, a.y * s); })
        .op(script::Op::Div, [](const Vec& a, double s) { return Vec(a.x / s, a.y / s); })
        .op(script::Op::Mod,
            [](const Vec& a, double s) { return Vec(std::fmod(a.x, s), std::fmod(a.y, s)); })
        .op(script::Op::Unm, [](const Vec& a) { return Vec(-a.x, -a.y); })
        .op(script::Op::Eq, [](const Vec& a, const Vec& b) { return a.x == b.x && a.y == b.y; })
        .op(script::Op::Lt, [](const Vec& a, const Vec& b) { return a.length() < b.length(); })
        .op(script::Op::Le, [](const Vec& a, const Vec& b) { return a.length() <= b.length(); })
        .op(script::Op::Len, [](const Vec&) { return 2; })
        .op(script::Op::ToString,
            [](const Vec& a) {
              return "(" + std::to_string(static_cast<int>(a.x)) + ", " +
                     std::to_string(static_cast<int>(a.y)) + ")";
            })
        .op(script::Op::Concat,
            [](const Vec& a, const std::string& s) { return std::to_string(int(a.x)) + s; })
        .op(script::Op::Concat,
            [](const std::string& s, const Vec& a) { return s + std::to_string(int(a.x)); });

    // draws and count reach the same member, one read-only and one through a setter, so a write to
    // count shows in draws and in twice. Next without bounds draws from [0, 100).
    script::Class<Random>(rt, "Core.Util.Random", "Seeded pseudo-random numbers.")
        .constructor<>()
        .constructor<std::int32_t>("Seeded.")
        .constructor<std::int32_t, std::string>()
        .method("Next", &Random::next, {"Integer in [lo, hi).", {"lo", "hi"}})
        .method("Next", [](Random& r) { return r.next(0, 100); })
        .field("seed", &Random::seed, "Current state.")
        .field("kind", &Random::kind)
        .readonly("draws", &Random::draws)
        .property("count", &Random::getDraws, &Random::setDraws, "Draws so far.")
        .property("twice", [](const Random& r) { return r.draws * 2; })
        .value("Max", 100)
        .value("Mode", DirectoryType::WritePath);

    // Publishing the name again extends the class made above. Repeating "pick" adds overloads
    // rather than replacing the function, so four of them take one argument and must be told apart
    // by type.
    script::Class<Random>(rt, "Core.Util.Random")
        .function("pick", &pick)
        .function("pick", &pickInt)
        .function("pick", &pickText)
        .function("pick", &pickNum)
        .function("pick", &pickVec)
        .function("pick", &pickTwo);

    script::Enum<DirectoryType>(rt, "DirectoryType")
        .value("ReadPath", DirectoryType::ReadPath)
        .value("WritePath", DirectoryType::WritePath)
        .value("FixPath", DirectoryType::FixPath);
  }

  // Runs `code`; fails the test with the script error when it fails.
  script::CallResult run(const std::string& code) {
    auto r = rt.doString(code);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
  }
  // The counterpart of run(): the test fails if `code` succeeds. Both use EXPECT, since the ASSERT
  // macros return without a value and so need a void function.
  std::string failure(const std::string& code) {
    auto r = rt.doString(code);
    EXPECT_FALSE(r.ok) << code;
    return r.error;
  }

  // Declared before the runtime and so destroyed after it: messages logged while the runtime
  // closes still have the capture in place.
  lhtest::LogCapture log;
  script::Runtime rt;
};

TEST_F(ClassTest, ConstructorsBothWaysOverloadedByArityAndType) {
  auto r = run(R"(
    local R = Core.Util.Random
    return R().seed, R.new().seed, R(7).seed, R.new(7).seed, R(7, "x").seed,
           Engine.Vector2(3, 4).magnitude
  )");
  EXPECT_EQ(r.integer(0), 1);
  EXPECT_EQ(r.integer(1), 1);
  EXPECT_EQ(r.integer(2), 7);
  EXPECT_EQ(r.integer(3), 7);
  EXPECT_EQ(r.integer(4), 70);
  EXPECT_EQ(r.number(5), 5.0);
  // No constructor takes three arguments, so the overload search fails. One argument matches a
  // single constructor, and then the message is about the conversion instead.
  EXPECT_NE(failure("Core.Util.Random(1, 2, 3)").find("no overload"), std::string::npos);
  EXPECT_NE(failure("Core.Util.Random('seven')").find("number expected"), std::string::npos);
}

TEST_F(ClassTest, OverloadsDispatchByArityThenByType) {
  struct Case {
    const char* call;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{"P.pick()", "none"},
                                         {"P.pick(5)", "int 5"},
                                         {"P.pick(0.5)", "num 5"},
                                         {"P.pick('s')", "text s"},
                                         {"P.pick(Engine.Vector2(9, 0))", "vec 9"},
                                         {"P.pick(3, 'x')", "two 3x"}}) {
    auto r = run(std::string("local P = Core.Util.Random; return ") + c.call);
    EXPECT_EQ(r.text(), c.expected) << c.call;
  }
  // Four overloads take one argument and none takes a table, so the error lists the argument
  // types. With three arguments no overload has the right arity and the error gives the count; for
  // a method that count leaves out the object.
  EXPECT_NE(failure("Core.Util.Random.pick({})")
                .find("no overload of 'Core.Util.Random.pick' takes (table)"),
            std::string::npos);
  EXPECT_NE(failure("Core.Util.Random.pick(1, 2, 3)").find("takes 3 arguments"), std::string::npos);
  EXPECT_NE(failure("Core.Util.Random(1):Next(1, 2, 3)").find("'Core.Util.Random.Next' takes 3"),
            std::string::npos);
  // Methods too, with self counted: r:Next() and r:Next(lo, hi).
  auto m =
      run("local r = Core.Util.Random(1); local a = r:Next(); local b = r:Next(10, 12); return a, "
          "b, r.draws");
  // State 1 gives 90 for the first draw. The next state is odd, so state % 2 is 1 and b is 11,
  // though the checks accept the whole range.
  EXPECT_GE(*m.integer(0), 0);
  EXPECT_LT(*m.integer(0), 100);
  EXPECT_TRUE(*m.integer(1) == 10 || *m.integer(1) == 11);
  EXPECT_EQ(m.integer(2), 2);
}

TEST_F(ClassTest, FieldsPropertiesAndConstants) {
  auto r = run(R"(
    local r = Core.Util.Random(5)
    r.seed = 9
    r.count = 4
    return r.seed, r.kind, r.draws, r.count, r.twice, Core.Util.Random.Max, Core.Util.Random.Mode,
           DirectoryType.ReadPath, DirectoryType.WritePath, DirectoryType.FixPath, r.missing
  )");
  EXPECT_EQ(r.integer(0), 9);
  EXPECT_EQ(r.text(1), "lcg");
  // r.count = 4 ran setDraws(4), so draws is 4 and twice is 8.
  EXPECT_EQ(r.integer(2), 4);
  EXPECT_EQ(r.integer(3), 4);
  EXPECT_EQ(r.integer(4), 8);
  EXPECT_EQ(r.integer(5), 100);
  EXPECT_EQ(r.integer(6), 1);
  EXPECT_EQ(r.integer(7), 0);
  EXPECT_EQ(r.integer(8), 1);
  EXPECT_EQ(r.integer(9), 2);
  EXPECT_TRUE(r.values.at(10).isNil());
  // Three separate reasons for refusing a write: published with readonly(), a const member, and a
  // property without a setter.
  for (const char* code : {"Core.Util.Random().draws = 1", "Core.Util.Random().kind = 'x'",
                           "Core.Util.Random().twice = 1"}) {
    EXPECT_NE(failure(code).find("is read-only"), std::string::npos) << code;
  }
  EXPECT_NE(failure("Core.Util.Random().nothing = 1").find("has no field 'nothing'"),
            std::string::npos);
  EXPECT_NE(failure("Core.Util.Random().seed = 'text'").find("number expected"), std::string::npos);
}

TEST_F(ClassTest, StaticFieldsAndProperties) {
  script::Class<Settings>(rt, "AppConst")
      .staticField("isCanLog", &Settings::isCanLog)
      .staticField("version", &Settings::version)
      .staticProperty("doubled", [] { return Settings::version * 2; });
  Settings::isCanLog = false;
  auto r = run("AppConst.isCanLog = true; return AppConst.version, AppConst.doubled");
  EXPECT_TRUE(Settings::isCanLog);
  EXPECT_EQ(r.integer(0), 3);
  EXPECT_EQ(r.integer(1), 6);
  EXPECT_NE(failure("AppConst.version = 4").find("read-only"), std::string::npos);
  Settings::isCanLog = false;
}

TEST_F(ClassTest, OperatorsWithMixedOperands) {
  auto r = run(R"(
    local V = Engine.Vector2
    local a, b = V(1, 2), V(3, 4)
    return tostring(a + b), tostring(a + 1), tostring(10 + a), tostring(b - a), tostring(a * 3),
           tostring(2 * a), tostring(b / 2), tostring(V(7, 9) % 4), tostring(-a), a == V(1, 2),
           a == b, a < b, b <= a, #a, a .. "!", "#" .. b, a ~= V(1, 2)
  )");
  // Worked cases: 7 % 4 and 9 % 4 give (3, 1); a < b compares lengths, about 2.24 and 5; a .. "!"
  // uses just x, giving "1!". a == V(1, 2) is true for two distinct objects, so it comes from Eq
  // and not from identity, and ~= is its negation.
  const char* expected[] = {"(4, 6)", "(2, 3)", "(11, 12)", "(2, 2)", "(3, 6)", "(2, 4)",
                            "(1, 2)", "(3, 1)", "(-1, -2)", "true",   "false",  "true",
                            "false",  "2",      "1!",       "#3",     "false"};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(r.text(i), expected[i]) << i;
  EXPECT_NE(failure("return Engine.Vector2() + 'x'").find("no overload of 'Engine.Vector2.__add'"),
            std::string::npos);
}

TEST_F(ClassTest, InheritanceReachesBaseMembersAndPassesDerivedAsBase) {
  script::Class<Shape>(rt, "Shapes.Shape")
      .method("name", &Shape::name)
      .method("greet", &Shape::greet)
      .field("label", &Shape::label)
      .function("describe", [](const Shape& s) { return "a " + s.name(); })
      .op(script::Op::Len, [](const Shape&) { return 1; });
  script::Class<Circle>(rt, "Shapes.Circle")
      .base<Shape>()
      .constructor<>()
      .field("radius", &Circle::radius);
  auto r = run(R"(
    local c = Shapes.Circle()
    c.label = "round"
    return c:name(), c:greet("you"), c.label, c.radius, Shapes.Shape.describe(c),
           Shapes.Circle.describe(c), #c
  )");
  EXPECT_EQ(r.text(0), "circle");
  EXPECT_EQ(r.text(1), "circle greets you");
  EXPECT_EQ(r.text(2), "round");
  EXPECT_EQ(r.number(3), 2.0);
  EXPECT_EQ(r.text(4), "a circle");
  EXPECT_EQ(r.text(5), "a circle");
  // Lua looks up metamethods in an object's own metatable without following __index, so an
  // inherited operator has to be made available there by the binding.
  EXPECT_EQ(r.integer(6), 1);
  // A base object is not a derived one.
  auto shape = std::make_shared<Shape>();
  rt.setGlobal("s", shape);
  script::Class<Circle>(rt, "Shapes.Circle").function("area", [](const Circle& c) {
    return c.radius;
  });
  EXPECT_NE(failure("return Shapes.Circle.area(s)").find("Shapes.Circle expected"),
            std::string::npos);
  EXPECT_NE(failure("return Shapes.Circle.area(1)").find("Shapes.Circle expected, got number"),
            std::string::npos);
}

TEST_F(ClassTest, FieldsAddedLaterReachObjectsOfDerivedClasses) {
  script::Class<Shape>(rt, "Later.Shape").method("name", &Shape::name);
  script::Class<Circle>(rt, "Later.Circle").base<Shape>().constructor<>();
  run("c = Later.Circle()");
  EXPECT_EQ(run("return c:name(), c.label").text(0), "circle");
  // label is a member of Shape in C++ but not published yet, so the script reads nil. The next
  // line publishes it, and the object c that already exists sees it.
  EXPECT_TRUE(run("return c.label").values.at(0).isNil());
  script::Class<Shape>(rt, "Later.Shape").field("label", &Shape::label);
  auto r = run("c.label = 'late'; return c.label, c:name()");
  EXPECT_EQ(r.text(0), "late");
  EXPECT_EQ(r.text(1), "circle");
}

TEST_F(ClassTest, BoxedHostObjectsInTheDynamicCallForm) {
  run("function len(v, scale) return v.magnitude * scale end");
  auto r =
      rt.globalFunction("len").callValues({script::Value::object(Vec(3, 4)), script::Value(2)});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.number(), 10.0);
}

TEST_F(ClassTest, BorrowedPointersKeepIdentity) {
  // The script gets a bare pointer and must not own the node. Static storage keeps it alive beyond
  // the runtime.
  static Node root("root");
  script::Class<Node>(rt, "Engine.Node").field("name", &Node::name);
  script::Class<Node>(rt, "Engine.Node").function("root", [] { return &root; });
  script::Class<Node>(rt, "Engine.Node").function("rootRef", []() -> Node& { return root; });
  auto r =
      run("local a, b = Engine.Node.root(), Engine.Node.rootRef(); a.name = 'renamed'; "
          "return rawequal(a, b)");
  // A pointer and a reference to one address give the same userdata, and the renaming reaches
  // root, so no copy was made.
  EXPECT_TRUE(r.boolean(0));
  EXPECT_EQ(root.name, "renamed");
}

TEST_F(ClassTest, WeakHandlesReadNilOnPushAndRaiseOnUseAfterTheObjectDies) {
  script::Class<Node>(rt, "Engine.Node")
      .method("getName", &Node::getName)
      .field("name", &Node::name);
  auto node = std::make_shared<Node>("hero");
  std::weak_ptr<Node> weak = node;
  // The weak handle does not keep the node alive: node stays its single owner, so reset() below
  // destroys it.
  rt.setGlobal("n", weak);
  rt.setGlobal("again", weak);
  auto before = run("return n:getName(), n.name, rawequal(n, again), n == again");
  EXPECT_EQ(before.text(0), "hero");
  EXPECT_EQ(before.text(1), "hero");
  EXPECT_TRUE(before.boolean(2)) << "the same live object is the same userdata";
  EXPECT_TRUE(before.boolean(3));

  node.reset();
  for (const char* code :
       {"return n:getName()", "return n.name", "n.name = 'x'", "return Engine.Node.getName(n)"}) {
    EXPECT_NE(failure(code).find("cannot use object after it has been released"), std::string::npos)
        << code;
  }
  // A handle that has already expired is pushed as nil, while n, pushed earlier, remains a
  // userdata whose use raises. tostring is the exception and answers with text.
  rt.setGlobal("later", weak);
  EXPECT_TRUE(run("return later == nil").boolean(0));
  EXPECT_EQ(run("return tostring(n)").text(), "Engine.Node: released");
}

TEST_F(ClassTest, ValueOwnershipRunsTheDestructorOnCollection) {
  script::Class<Counted>(rt, "Counted").constructor<>();
  Counted::alive = 0;
  Counted::destroyed = 0;
  run("local a = Counted(); keep = Counted.new()");
  // The local a is out of reach once the chunk ends, but its destructor waits for a collection, so
  // two objects are still alive.
  EXPECT_EQ(Counted::alive, 2);
  rt.fullGc();
  EXPECT_EQ(Counted::alive, 1);
  // One destruction for one collected object also shows that no temporary copy was made on the
  // way.
  EXPECT_EQ(Counted::destroyed, 1);
  run("keep = nil");
  rt.fullGc();
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(ClassTest, SharedObjectsKeepIdentityAndTheirOwnerAlive) {
  script::Class<Node>(rt, "Engine.Node").method("getName", &Node::getName);
  script::Class<Node>(rt, "Engine.Node").function("make", [](std::string n) {
    return std::make_shared<Node>(std::move(n));
  });
  std::shared_ptr<Node> held;
  script::Class<Node>(rt, "Engine.Node").function("hold", [&held](std::shared_ptr<Node> n) {
    held = std::move(n);
  });
  run("local n = Engine.Node.make('made'); Engine.Node.hold(n)");
  // The userdata made by the script is unreachable now. The node survives its collection through
  // the shared_ptr that hold() stored.
  rt.fullGc();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->name, "made");
  rt.setGlobal("h", held);
  rt.setGlobal("h2", held);
  // Both globals name one userdata, so both must be cleared below before the object can be freed.
  EXPECT_TRUE(run("return rawequal(h, h2), h:getName()").boolean(0));
  std::weak_ptr<Node> watch = held;
  held.reset();
  EXPECT_FALSE(watch.expired()) << "the script still owns it";
  run("h, h2 = nil, nil");
  rt.fullGc();
  EXPECT_TRUE(watch.expired());
}

TEST_F(ClassTest, HostExceptionsBecomeScriptErrors) {
  script::Class<Thrower>(rt, "Thrower").constructor<>().method("fail", &Thrower::fail);
  auto r = run("local ok, err = pcall(function() Thrower():fail() end); return ok, err");
  EXPECT_FALSE(r.boolean(0));
  EXPECT_NE(r.text(1)->find("host side failure"), std::string::npos);
  EXPECT_NE(failure("Thrower():fail()").find("host side failure"), std::string::npos);
  // The object is checked before the method runs, so 42 gives a type error and not the host's
  // exception.
  EXPECT_NE(failure("Thrower.fail(42)").find("Thrower expected, got number"), std::string::npos);
}

TEST_F(ClassTest, TupleResultsBecomeSeveralValues) {
  script::Class<Settings>(rt, "Core.Util.Data").function("DecompressGZib", &decompress);
  auto r = run(R"(
    local ok, out = Core.Util.Data.DecompressGZib("abc")
    local bad, none = Core.Util.Data.DecompressGZib("")
    return ok, out, bad, none
  )");
  EXPECT_TRUE(r.boolean(0));
  EXPECT_EQ(r.text(1), "inflated:abc");
  EXPECT_FALSE(r.boolean(2));
  EXPECT_EQ(r.text(3), "");
}

TEST_F(ClassTest, IntegersOptionalsAndByteExactStrings) {
  script::Class<Settings>(rt, "Conv")
      .function("big", [](std::int64_t v) { return v + 1; })
      .function("opt", [](std::optional<std::int32_t> v) { return v ? *v * 2 : -1; })
      .function("maybe",
                [](bool give) -> std::optional<std::string> {
                  if (give) return "here";
                  return std::nullopt;
                })
      .function("bytes", [](const std::string& s) { return s + std::string("\0z", 2); })
      .function("nullPtr", []() -> Vec* { return nullptr; });
  // bytes gets 3 bytes and appends 2, so #s is 5 with zeros at positions 2 and 4. math.maxinteger
  // - 1 must travel as a 64-bit integer: a double cannot hold it exactly.
  auto r = run(R"(
    local s = Conv.bytes("a\0b")
    return Conv.big(math.maxinteger - 1), Conv.opt(), Conv.opt(4), Conv.maybe(true),
           Conv.maybe(false), #s, s:byte(2), s:byte(4), Conv.nullPtr()
  )");
  EXPECT_EQ(r.integer(0), INT64_MAX);
  EXPECT_EQ(r.integer(1), -1);
  EXPECT_EQ(r.integer(2), 8);
  EXPECT_EQ(r.text(3), "here");
  EXPECT_TRUE(r.values.at(4).isNil());
  EXPECT_EQ(r.integer(5), 5);
  EXPECT_EQ(r.integer(6), 0);
  EXPECT_EQ(r.integer(7), 0);
  EXPECT_TRUE(r.values.at(8).isNil());
}

TEST_F(ClassTest, ArgumentsConvertLeftToRightAndIntegersNeverWrap) {
  // The underlying type sets the range the conversion accepts: 300 lies outside int8_t, where a
  // plain cast would give 44.
  enum class Small : std::int8_t { A = 1 };
  struct ArgsHost {};
  static int precision = 0;
  script::Class<ArgsHost>(rt, "Args", "Argument checks.")
      .function("three", [](std::string a, std::string b,
                            std::int32_t c) { return a + b + std::to_string(c); })
      .function("i32", [](std::int32_t v) { return v; })
      .function("u32", [](std::uint32_t v) { return static_cast<std::int64_t>(v); })
      .function("small", [](Small s) { return static_cast<int>(s); })
      .staticProperty(
          "precision", [] { return precision; }, [](int v) { precision = v; });
  script::Class<Vec>(rt, "Engine.Vector2")
      .method("scaled", [](Vec& v, std::int32_t a, std::int32_t b) { return v.x * a + b; });
  struct Case {
    const char* code;
    const char* error;  // expected in the message
  };
  // Numbers out of range are refused rather than cut: 2^32 + 6 would wrap to 6, and -1 as unsigned
  // to 4294967295. In the call to scaled the bad text is argument 1, so the object before the
  // colon is not counted.
  const Case cases[] = {
      // The first bad argument is the one named, whatever the others hold.
      {"Args.three({}, {}, 'x')", "bad argument #1 to 'three'"},
      {"Args.three('a', {}, 'x')", "bad argument #2 to 'three'"},
      {"Engine.Vector2(1, 2):scaled('x', 'y')", "bad argument #1 to 'scaled'"},
      {"Args.i32(2^32 + 6)", "integer out of range [-2147483648, 2147483647]"},
      {"Args.i32(math.mininteger)", "integer out of range"},
      {"Args.u32(-1)", "integer out of range [0, 4294967295]"},
      {"Args.small(300)", "integer out of range [-128, 127]"},
      {"Args.precision = math.maxinteger", "integer out of range"},
  };
  for (const Case& c : cases) {
    const std::string error = failure(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << ": " << error;
  }
  EXPECT_EQ(precision, 0);  // the refused value never reached the host
  // 2^31 - 1 and 3.0 are floats in Lua; having no fraction, they convert to integers. The limits
  // themselves are accepted, and c prints as "3".
  auto r =
      run("return Args.i32(2^31 - 1), Args.i32(-2^31), Args.u32(2^32 - 1), Args.three('a', "
          "'b', 3.0)");
  EXPECT_EQ(r.integer(0), INT32_MAX);
  EXPECT_EQ(r.integer(1), INT32_MIN);
  EXPECT_EQ(r.integer(2), UINT32_MAX);
  EXPECT_EQ(r.text(3), "ab3");
}

TEST_F(ClassTest, ArrayAndListViewsAreZeroBasedAndWriteThrough) {
  // The array view refers to this vector, so it must outlive the script's use of it. The list view
  // is given a shared_ptr instead.
  std::vector<std::int32_t> owned{10, 20, 30};
  auto shared = std::make_shared<std::vector<Vec>>(std::vector<Vec>{{1, 1}, {2, 2}});
  script::Class<Settings>(rt, "Views")
      .function("ints", [&owned] { return script::ArrayView<std::int32_t>(owned); })
      .function("vecs", [shared] { return script::ListView<Vec>(shared); })
      .function("copy",
                [] {
                  return std::vector<std::int32_t>{7, 8};
                })
      .function("sum", [](const std::vector<std::int32_t>& v) {
        std::int64_t s = 0;
        for (auto x : v) s += x;
        return s;
      });
  auto r = run(R"(
    local a = Views.ints()
    a[1] = 21
    local t = a:ToTable()
    local l = Views.vecs()
    l:Add(Engine.Vector2(5, 6))
    l[0] = Engine.Vector2(9, 9)
    local c = Views.copy()
    return a.Length, #a, a[0], a[2], t[1], t[2], #t, l.Count, l[2].x, c.Length, c[1],
           Views.sum({1, 2, 3}), Views.sum(a), Views.sum(c)
  )");
  // After a[1] = 21 the vector is 10, 21, 30, so the sum is 61. Views count from 0 and tables from
  // 1: a[2] is 30 while t[2] is 21. Adding to the list of two gives Count 3 with the new x at
  // l[2].
  const std::int64_t expected[] = {3, 3, 10, 30, 10, 21, 3, 3, 5, 2, 8, 6, 61, 15};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(r.integer(i), expected[i]) << i;
  EXPECT_EQ(owned[1], 21);
  ASSERT_EQ(shared->size(), 3u);
  EXPECT_EQ((*shared)[0].x, 9);
  EXPECT_NE(failure("return Views.ints()[3]").find("index out of range"), std::string::npos);
  EXPECT_NE(failure("Views.ints()[-1] = 0").find("index out of range"), std::string::npos);
  EXPECT_NE(failure("return Views.sum({1, 'x'})").find("number expected"), std::string::npos);
}

TEST_F(ClassTest, UnpublishedTypesAndForeignUserdataAreRejected) {
  struct Hidden {};
  script::Class<Settings>(rt, "Leak").function("hidden", [] { return Hidden{}; });
  // The value has no class to be pushed as: the script gets nil and the problem is logged, but the
  // call itself succeeds.
  EXPECT_TRUE(run("return Leak.hidden() == nil").boolean(0));
  EXPECT_TRUE(log.contains("unpublished"));
  // A userdata of another library is not a host object.
  EXPECT_NE(failure("return Engine.Vector2.__add ~= nil, Core.Util.Random.Next(io.stdout)")
                .find("Core.Util.Random expected"),
            std::string::npos);
}

#ifndef NDEBUG
// A conversion that pushes more than it declares is the commonest binding fault; debug
// builds stop at the first call instead of corrupting the caller's stack.
struct Unbalanced {};
}  // namespace
// A specialization has to stand in a namespace enclosing the template, so the unnamed namespace is
// closed above and reopened below. It must also come before the first use of Stack<Unbalanced>.
template <>
struct script::Stack<Unbalanced> {
  static void push(lua_State* L, Unbalanced) {
    lua_pushnil(L);
    lua_pushnil(L);
  }
};
namespace {
TEST_F(ClassTest, UnbalancedStackIsCaughtInDebugBuilds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  script::Class<Settings>(rt, "Faulty").function("make", [] { return Unbalanced{}; });
  // The statement runs in a child process, so replacing the sink leaves the capture of this
  // process alone. The message must reach stderr, which is what EXPECT_DEATH matches.
  EXPECT_DEATH(
      {
        engine::Log::setSink({});  // the default sink writes errors to stderr
        rt.doString("Faulty.make()");
      },
      "unbalanced stack");
}
#endif

}  // namespace
