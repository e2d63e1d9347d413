// Feeds arbitrary bytes to scene and template building, with the UI components registered so
// that fields are set through their readers. Nothing may escape or crash; what is built is
// destroyed again before the next input.
//
// Input: byte 0 picks the builder (even: a template, odd: a scene file), the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiComponents.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void setUp() {
  static const bool done = [] {
    engine::registerUiComponents();
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  setUp();
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  if ((data[0] & 1) == 0) {
    if (auto go = engine::instantiate(std::string_view(body))) {
      check(go->scene() != nullptr);
      engine::Engine::instance().step(1.0 / 30);
    }
  } else {
    engine::SceneManager::registerBuiltinScene(0, body);
    check(engine::SceneManager::loadScene(0));
    engine::Engine::instance().step(1.0 / 30);
  }
  engine::Engine::reset();
  return 0;
}
