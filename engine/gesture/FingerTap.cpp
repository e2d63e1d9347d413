/*
 * Filters the frame's tapping fingers by UI start, count and interval, and raises onTap once for
 * each that passes the tests.
 */
#include "engine/gesture/FingerTap.h"

#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/gesture/FingerManager.h"

namespace engine {

void FingerTap::update() {
  // A copy: a listener may make the manager look again.
  const std::vector<Finger> fingers = FingerManager::fingers();
  for (const auto& f : fingers) {
    if (!f.tap || (ignoreStartedOverGui && f.startedOverGui)) continue;
    if (requiredTapCount > 0 && f.tapCount != requiredTapCount) continue;
    // An interval of 2 passes the 2nd, 4th and 6th tap of a row; with a required count set too,
    // both must hold.
    if (requiredTapInterval > 0 && f.tapCount % requiredTapInterval != 0) continue;
    onTap.invoke(f);
  }
}

void FingerTap::registerType() {
  ComponentRegistry::instance()
      .add<FingerTap>()
      .field("ignoreStartedOverGui", &FingerTap::ignoreStartedOverGui)
      .field("requiredTapCount", &FingerTap::requiredTapCount)
      .field("requiredTapInterval", &FingerTap::requiredTapInterval);
}

}  // namespace engine
