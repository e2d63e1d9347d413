#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "map/MapInfo.h"

namespace maptest {

// A clean engine in deterministic mode for every test.
class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
  }
  void TearDown() override { engine::Engine::reset(); }
  static void frame() { engine::Engine::instance().step(1.0 / 30); }

  // A MapInfo on a new object; awake has already made the default empty 3 x 3 grid.
  static std::shared_ptr<MapInfo> newMap(const std::string& name = "Map") {
    return engine::GameObject::create(name)->addComponent<MapInfo>();
  }
};

}  // namespace maptest
