/*
 * Moves its own transform at a constant speed and, once the leading tile passes the edge of the
 * bounds, puts that tile at the opposite edge and makes its neighbour the leader. At most one tile
 * is moved per update, and vertical speed decides the edge only when speed.x is 0.
 */
#include "effects/BackGroundRoll.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace Orl {

// Keeps negative indices in range: with 3 tiles, -1 % 3 is -1, plus 3 is 2. The list must not be
// empty, which update() checks first.
int BackGroundRoll::wrap(int index) const {
  const int n = static_cast<int>(bgs.size());
  return ((index % n) + n) % n;
}

void BackGroundRoll::start() {
  const int n = static_cast<int>(bgs.size());
  current_ = 0;
  last_ = n - 1;
  // The front tile is the one that leaves first: the rightmost when moving right, the topmost
  // when moving up (tiles listed bottom to top).
  if (speed.x > 0 || (speed.x == 0 && speed.y > 0)) current_ = last_;
}

void BackGroundRoll::update() {
  transform()->setPosition(transform()->position() +
                           speed * static_cast<float>(engine::Time::deltaTime()));
  if (bgs.empty()) return;
  // The list may have shrunk since the last frame.
  if (current_ < 0 || static_cast<std::size_t>(current_) >= bgs.size()) current_ = wrap(current_);
  auto tile = bgs[static_cast<std::size_t>(current_)].lock();
  if (!tile) return;
  engine::Vector3 p = tile->position();
  const engine::Vector3 lo = bounds.min();
  const engine::Vector3 hi = bounds.max();
  if (speed.x < 0) {
    if (p.x < lo.x) {
      tile->setPosition({hi.x, p.y, p.z});
      last_ = current_;
      current_ = wrap(current_ + 1);
    }
  } else if (speed.x > 0) {
    if (p.x > hi.x) {
      tile->setPosition({lo.x, p.y, p.z});
      last_ = current_;
      current_ = wrap(current_ - 1);
    }
  } else if (speed.y > 0) {
    if (p.y > hi.y) {
      tile->setPosition({p.x, lo.y, p.z});
      last_ = current_;
      current_ = wrap(current_ - 1);
    }
  } else if (speed.y < 0) {
    if (p.y < lo.y) {
      tile->setPosition({p.x, hi.y, p.z});
      last_ = current_;
      current_ = wrap(current_ + 1);
    }
  }
}

}  // namespace Orl
