#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"

// The boot component of the update scene: when it first becomes active it stamps the launch
// time, hides the update screen, keeps the start canvas across loads and boots the host.
class CsStart : public engine::ComponentOf<CsStart> {
 public:
  std::weak_ptr<engine::GameObject> startCanvas;
  std::weak_ptr<engine::GameObject> updateGO;
  std::weak_ptr<engine::Component> privacyMgr;  // kept for the consent gate; boot does not use it

  // For teams iterating on scripts: boot as if the scene had no update screen, so the game is
  // entered at once.
  static inline bool skipUpdateScreen = false;
  // The update screen's component, by name: it lives in a layer above the boot.
  static constexpr const char* kUpdateComponent = "UpdateUI";

  void start() override;

  // The current time in UTC as 100-nanosecond ticks since 0001-01-01.
  static std::int64_t nowTicks();

  // Registers the component and its scene fields with the engine's component registry.
  static void registerType();
};
