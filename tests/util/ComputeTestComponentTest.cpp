/*
 * Runs the ComputeTest component inside the engine and checks what it logs. A test attaches the
 * component to a GameObject, starts a LogCapture and steps the engine once, which triggers the
 * component's start. The component also changes the static division precision of
 * ComputeStringFloat, so the fixture resets both the engine and that setting around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "tests/support/LogCapture.h"
#include "util/ComputeStringFloat.h"
#include "util/ComputeTest.h"

namespace {

class ComputeTestComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    Sqrt::ComputeStringFloat::setDividResaultPrecision(50);
  }
  void TearDown() override {
    engine::Engine::reset();
    // The component leaves the precision at 3, which later tests in the same process would
    // otherwise inherit.
    Sqrt::ComputeStringFloat::setDividResaultPrecision(50);
  }
};

TEST_F(ComputeTestComponent, StartLogsTheFourSamplesAndLeavesThePrecisionAtThree) {
  auto test = engine::GameObject::create("Compute")->addComponent<ComputeTest>();
  lhtest::LogCapture log;
  engine::Engine::instance().step(1.0 / 30);
  // The first quotient still has 50 fractional digits, so the precision drops to 3 only after it
  // is computed.
  EXPECT_EQ(
      log.texts(engine::LogLevel::Info),
      (std::vector<std::string>{"-0." + std::string(50, '3'), "370370370370407.407", "-2", "4"}));
  EXPECT_EQ(Sqrt::ComputeStringFloat::DividResaultPrecision(), 3);
  EXPECT_EQ((Sqrt::ComputeStringFloat(1) / Sqrt::ComputeStringFloat(3)).ToString(), "0.333");
  // Runs once, on start only.
  engine::Engine::instance().step(1.0 / 30);
  EXPECT_EQ(log.texts(engine::LogLevel::Info).size(), 4u);
}

TEST_F(ComputeTestComponent, SceneValuesThatAreNotNumbersEndTheDiagnosticWithTheirError) {
  struct Case {
    const char* a;
    std::vector<std::string> info;
    const char* error;  // logged by the number classes
    int precision;
  };
  // The expected precision shows how far the start got: "x1" fails before anything is logged or
  // changed, while "0" fails on a division after two samples, with the precision already at 3.
  const Case cases[] = {
      {"0", {"0", "370370370370407.407"}, "除零错误！", 3},
      {"x1", {}, "x1", 50},
      {"6", {"2", "370370370370407.407", "0", "4"}, nullptr, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    // Set again for each case, since the case before may have left it at 3.
    Sqrt::ComputeStringFloat::setDividResaultPrecision(50);
    // Must come before create, which looks the type up by name.
    ComputeTest::registerType();
    auto go = engine::GameObject::create("Compute");
    auto test = std::static_pointer_cast<ComputeTest>(
        engine::ComponentRegistry::instance().create("ComputeTest"));
    ASSERT_NE(test, nullptr);
    test->a = c.a;
    lhtest::LogCapture log;
    ASSERT_TRUE(go->attach(test));
    // The number error must end up in the log and not escape from the engine step.
    EXPECT_NO_THROW(engine::Engine::instance().step(1.0 / 30));
    EXPECT_EQ(log.texts(engine::LogLevel::Info), c.info);
    if (c.error) {
      EXPECT_TRUE(log.contains(c.error));
    }
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty() == (c.error == nullptr));
    EXPECT_EQ(Sqrt::ComputeStringFloat::DividResaultPrecision(), c.precision);
    // Removes the object so that it takes no part in the next case's step.
    engine::destroy(*go);
  }
}

TEST_F(ComputeTestComponent, RegisteredFieldsReadTheSampleNumbersFromText) {
  ComputeTest::registerType();
  // setField needs a resolver, but the fields set here are plain text, so one that finds no object
  // is enough.
  struct NoRefs : engine::ReferenceResolver {
    std::shared_ptr<engine::GameObject> resolve(std::string_view) const override { return nullptr; }
  } none;
  auto test = std::static_pointer_cast<ComputeTest>(
      engine::ComponentRegistry::instance().create("ComputeTest"));
  auto& registry = engine::ComponentRegistry::instance();
  ASSERT_TRUE(registry.setField(*test, "c", "-12", none));
  ASSERT_TRUE(registry.setField(*test, "d", "5.75", none));
  ASSERT_TRUE(registry.setField(*test, "b", "10", none));
  auto go = engine::GameObject::create("Compute");
  lhtest::LogCapture log;
  ASSERT_TRUE(go->attach(test));
  engine::Engine::instance().step(1.0 / 30);
  // Field a keeps its default, so the first sample is the same as in the first test, while the
  // other three follow the new values.
  EXPECT_EQ(log.texts(engine::LogLevel::Info),
            (std::vector<std::string>{"-0." + std::string(50, '3'), "3.333", "12", "-60"}));
}

}  // namespace
