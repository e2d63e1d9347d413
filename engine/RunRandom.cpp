#include "engine/RunRandom.h"

#include <random>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EngineSettingKeys.h"

namespace engine {

namespace {

struct State {
  std::mt19937 generator;
  bool seeded = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

std::uint32_t RunRandom::next() {
  State& s = state();
  if (!s.seeded) {
    const Settings& cfg = Application::settings();
    std::uint32_t seed = 0;
    if (Engine::instance().deterministic() || cfg.has(keys::kRandomSeed.name))
      seed = static_cast<std::uint32_t>(cfg.whole(keys::kRandomSeed));
    else
      seed = std::random_device{}();
    s.generator.seed(seed);
    s.seeded = true;
  }
  return static_cast<std::uint32_t>(s.generator());
}

std::size_t RunRandom::pick(std::size_t n) {
  // The generator's output is the same everywhere; a library's distributions are not.
  if (n == 0) return 0;
  return static_cast<std::size_t>(next() % n);
}

void RunRandom::reseed() { state().seeded = false; }

}  // namespace engine
