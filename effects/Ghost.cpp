/*
 * Keeps a fixed-length window of past positions, oldest first, and writes their distance from the
 * current position into the materials collected by start().
 */
#include "effects/Ghost.h"

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void Ghost::start() {
  // Filling the window with the current position makes the trail start at zero length.
  offsets.assign(offsetNames.size(), transform()->position());
  mats.clear();
  for (auto& weak : renders)
    if (auto r = weak.lock())
      for (auto& m : r->materials()) mats.push_back(m);
}

void Ghost::onEnable() {
  for (auto& m : mats)
    for (const auto& name : offsetNames) m->setVector(name, {0, 0, 0, 0});
  currentUpdateFrame = 0;
}

void Ghost::update() {
  // An updateFrame below 1 would never divide: it counts as every frame.
  const std::int32_t every = updateFrame < 1 ? 1 : updateFrame;
  if (currentUpdateFrame % every == 0 && !offsets.empty()) {
    const engine::Vector3 now = transform()->position();
    const std::size_t n = std::min(offsets.size(), offsetNames.size());
    for (auto& m : mats)
      for (std::size_t i = n; i-- > 0;) {
        const engine::Vector3 d = offsets[i] - now;
        m->setVector(offsetNames[i], {d.x, d.y, d.z, 0});
      }
    // One in, one out keeps the length constant. At x = 5, a window of {3, 4} sends -2 and -1,
    // then becomes {4, 5}.
    offsets.push_back(now);
    offsets.erase(offsets.begin());
  }
  ++currentUpdateFrame;
}
