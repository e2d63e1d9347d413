#pragma once

#include <memory>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class Transform;
}

namespace Orl {

// A row of tiles moving endlessly: the object moves by `speed` per second, and the tile at the
// front, once past the edge of `bounds` in the direction of movement, is put back at the
// opposite edge. Tiles are listed from left to right (from bottom to top for vertical rows).
class BackGroundRoll : public engine::ComponentOf<BackGroundRoll> {
 public:
  engine::Vector3 speed{0, 0, 0};
  std::vector<std::weak_ptr<engine::Transform>> bgs;
  engine::Bounds bounds;

  int currentIndex() const { return current_; }
  int lastIndex() const { return last_; }

  void start() override;
  void update() override;

 private:
  int wrap(int index) const;
  int current_ = 0;
  int last_ = 0;
};

}  // namespace Orl
