#pragma once

#include <functional>
#include <memory>

#include "engine/Values.h"
#include "engine/gesture/FingerTap.h"

// Taps recognised by the touch-gesture package, as world and screen positions for scripts.
class LeanTapWaper {
 public:
  using OnTaped = std::function<void(engine::Vector3 world, engine::Vector2 screen)>;

  static std::weak_ptr<engine::FingerTap>& _leanFingerTap();

  // The cached finger-tap component; when it is gone and `nid_find`, the one on "LeanTap".
  static std::shared_ptr<engine::FingerTap> Get_Finger_Tap(bool nid_find);
  // With finger_dis > 0 and a finger-tap component: on_taped(world point finger_dis from the
  // main camera along the finger's ray, screen position) for each tap.
  static void Add_Tap_Listener(OnTaped on_taped, float finger_dis);
  static void Remove_Tap_listeners();
};
