// Feeds arbitrary bytes to the input-file reader as the text of a file, then replays what it
// accepts for a dozen frames into a screen with an event system, a canvas and a finger-tap
// component. Nothing may escape or crash; accepted events are in range, the replay never
// makes a position that is not a number, and waiting events only ever decrease.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/gesture/FingerManager.h"
#include "engine/gesture/FingerTap.h"
#include "engine/input/Input.h"
#include "engine/input/InputFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

bool inRange(float v) {
  return std::isfinite(v) && std::fabs(v) <= engine::InputFile::kMaxCoordinate;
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
  setUp();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::InputEvent> events;
  std::vector<std::string> warnings;
  std::string error;
  if (!engine::InputFile::parse(text, events, &error, &warnings)) {
    check(error.rfind("line ", 0) == 0);
    check(events.empty());
    return 0;
  }
  check(warnings.size() <= 3);
  for (const auto& e : events) {
    check(e.frame.has_value() != e.time.has_value());
    check(!e.frame || *e.frame >= 1);
    check(!e.time || (std::isfinite(*e.time) && *e.time >= 0));
    check(inRange(e.position.x) && inRange(e.position.y) && inRange(e.value));
  }

  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  engine::Input::reset();
  engine::FingerManager::reset();
  engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
  auto canvas = engine::GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  canvas->addComponent<engine::GraphicRaycaster>();
  canvas->addComponent<engine::Image>();
  engine::GameObject::create("LeanTap")->addComponent<engine::FingerTap>();
  for (auto& e : events) engine::Input::inject(std::move(e));
  std::size_t waiting = engine::Input::pendingEvents();
  for (int i = 0; i < 12; ++i) {
    engine::Engine::instance().step(1.0 / 30);
    check(engine::Input::pendingEvents() <= waiting);
    waiting = engine::Input::pendingEvents();
    for (const auto& t : engine::Input::touches())
      check(inRange(t.position.x) && inRange(t.position.y));
    check(std::isfinite(engine::Input::mousePosition().x));
    for (const auto& f : engine::FingerManager::fingers())
      check(std::isfinite(f.screenPosition.x) && std::isfinite(f.screenPosition.y));
  }
  engine::Input::reset();
  engine::FingerManager::reset();
  engine::Engine::reset();
  return 0;
}
