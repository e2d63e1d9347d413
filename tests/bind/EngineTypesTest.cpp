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

class Spinner : public engine::ComponentOf<Spinner> {
 public:
  float speed = 1.5f;
  int turns = 0;
  void update() override { ++turns; }
};

// Scripts drive the engine's basic types through the published surface.
class EngineBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    publishEngineTypes(rt);
    ComponentClasses::publish<Spinner>(rt, "Test.Spinner")
        .field("speed", &Spinner::speed)
        .readonly("turns", &Spinner::turns);
  }
  void TearDown() override { engine::Engine::reset(); }

  // Runs `code` and returns its first result as text, failing the test on a script error.
  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.text().value_or("<nil>");
  }
  std::string errorOf(const std::string& code) {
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

TEST_F(EngineBindingsTest, ObjectsComponentsAndTransforms) {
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
  EXPECT_EQ(eval("return child:GetComponent('Test.Spinner') == spin"), "true");
  EXPECT_EQ(eval("return root.transform.childCount"), "1");
  EXPECT_EQ(eval("return root.transform:Find('Child').gameObject.name"), "Child");
  EXPECT_EQ(eval("return Engine.GameObject.Find('Root/Child') == child"), "true");
  EXPECT_EQ(eval("return tostring(root:GetComponent(Test.Spinner))"), "nil");
  EXPECT_NE(errorOf("root:AddComponent(Engine.Vector3)").find("not a published component class"),
            std::string::npos);
}

TEST_F(EngineBindingsTest, DestroyedObjectsReadAsReleased) {
  eval("gone = Engine.GameObject('Gone') keep = gone.transform");
  eval("Engine.Object.Destroy(gone)");
  engine::Engine::instance().step(0.1);
  EXPECT_EQ(engine::GameObject::find("Gone"), nullptr);
  EXPECT_NE(errorOf("return gone.name").find("cannot use object after it has been released"),
            std::string::npos);
  EXPECT_NE(errorOf("return keep.position").find("released"), std::string::npos);
  EXPECT_EQ(eval("return tostring(Engine.GameObject.Find('Gone'))"), "nil");
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(gone))"), "true");
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(nil))"), "true");
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(Engine.GameObject('Here')))"), "false");
  EXPECT_EQ(eval("return tostring(Engine.Object.IsNull(42))"), "false");
}

TEST_F(EngineBindingsTest, ServicesReadTheEngine) {
  engine::Time::setTimeScale(0.5);
  engine::Engine::instance().step(0.2);
  EXPECT_EQ(eval("return Engine.Time.deltaTime"), "0.1");
  EXPECT_EQ(eval("return Engine.Time.frameCount"), "1");
  eval("Engine.Time.timeScale = 2");
  EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 2);
  eval("Engine.Application.targetFrameRate = 45");
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  EXPECT_EQ(eval("return Engine.SystemLanguage.ChineseSimplified"), "40");
  EXPECT_EQ(eval("return Engine.Screen.NeverSleep"), "-1");
}

}  // namespace
