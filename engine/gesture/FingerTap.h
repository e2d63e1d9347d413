#pragma once

#include "engine/Component.h"
#include "engine/gesture/Finger.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Raises its tap event for every finger that taps (in its update), optionally only for taps
// of a given count, and leaving out fingers that started over a UI object.
class FingerTap : public ComponentOf<FingerTap> {
 public:
  bool ignoreStartedOverGui = true;
  int requiredTapCount = 0;     // 0: any
  int requiredTapInterval = 0;  // every n-th tap of a row (0: any)
  UiEvent<const Finger&> onTap;

  FingerTap() = default;
  FingerTap(const FingerTap& other)
      : ComponentOf<FingerTap>(other),
        ignoreStartedOverGui(other.ignoreStartedOverGui),
        requiredTapCount(other.requiredTapCount),
        requiredTapInterval(other.requiredTapInterval) {}
  FingerTap& operator=(const FingerTap&) = delete;

  void update() override;

  static void registerType();
};

}  // namespace engine
