#pragma once

#include <cstdint>

#include "engine/GameObject.h"
#include "ui/ScrollSnap.h"

// The snap scroller for scripts; each call does nothing (or answers 0) without a ScrollSnap on
// the object.
class ScrollWaper {
 public:
  static std::int32_t Set_Listener_OnSnap(engine::GameObject& object,
                                          ScrollSnap::SnapCallback callback);
  // Handle 0 removes every listener.
  static void Remove_listener_OnSnap(engine::GameObject& object, std::int32_t handle);
  static void Set_Scroll_Snap(engine::GameObject& object, std::int32_t index);
};
