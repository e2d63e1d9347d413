#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"
#include "map/MapInfo.h"

namespace PathFinder {

// Demonstration of PathManager: on start it places its object at startPos (world x, z), plans
// a path to endPos and logs every cell of it; each press of the space key plans again from the
// object's position and moves it to the next cell's centre.
class PathTest : public engine::ComponentOf<PathTest> {
 public:
  std::weak_ptr<MapInfo> mapInfo;
  engine::Vector2 startPos{0, 0};  // world x and z
  engine::Vector2 endPos{0, 0};

  void start() override;
  // Steps once in each frame in which the space key goes down.
  void update() override;
  // One space-key press. When the plan has no next step the object stays where it is (the
  // manager's "no step" position is the centre of cell (-1, -1), off the map).
  void stepOnce();

  static void registerType();
};

}  // namespace PathFinder
