/*
 * Logs four sample results of the decimal number classes on start, and registers the component's
 * fields for scenes.
 */
#include "util/ComputeTest.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

void ComputeTest::start() {
  using Sqrt::ComputeStringFloat;
  using Sqrt::ComputeStringInt;
  try {
    engine::Log::info((ComputeStringFloat(a) / ComputeStringFloat(3)).ToString());
    ComputeStringFloat::setDividResaultPrecision(3);
    engine::Log::info((ComputeStringFloat(b) / ComputeStringFloat(3)).ToString());
    // Here a has to be an integer text: "1.5" would pass the first division and throw NotANumber
    // at this point.
    engine::Log::info((c / ComputeStringInt(a)).ToString());
    engine::Log::info((c * d.ToComputeStringInt()).ToString());
  } catch (const Sqrt::ComputeStringError&) {
    // Logged where it was raised; a scene value that is not a number ends the diagnostic.
  }
}

void ComputeTest::registerType() {
  // a and b stay texts until start() reads them; c and d are read in their setters, outside the
  // try block there.
  engine::ComponentRegistry::instance()
      .add<ComputeTest>()
      .field("a", &ComputeTest::a)
      .field("b", &ComputeTest::b)
      .setter<std::string>(
          "c", [](ComputeTest& t, std::string text) { t.c = Sqrt::ComputeStringInt(text); })
      .setter<std::string>(
          "d", [](ComputeTest& t, std::string text) { t.d = Sqrt::ComputeStringFloat(text); });
}
