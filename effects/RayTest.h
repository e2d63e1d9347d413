#pragma once

#include "engine/Component.h"
#include "engine/Values.h"
#include "script/FunctionRef.h"

// Reports the first touch to the scripts each frame: began and ended with what the main camera's
// ray through the touch hits within 100 units, moved and canceled with the position alone.
// Functions the scripts do not define are not called.
class RayTest : public engine::ComponentOf<RayTest> {
 public:
  static constexpr const char* kBegan = "TouchManager_on_touch_began";
  static constexpr const char* kMoved = "TouchManager_on_touch_moved";
  static constexpr const char* kEnded = "TouchManager_on_touch_ended";
  static constexpr const char* kCanceled = "TouchManager_on_touch_canceled";
  static constexpr float kRayLength = 100;

  script::FunctionRef luaFun_began;
  script::FunctionRef luaFun_moved;
  script::FunctionRef luaFun_ended;

  void update() override;

 private:
  // Calls `function` with the position, and the hit object's instance id and point on a hit.
  static void callWithHit(const script::FunctionRef& function, const engine::Vector2& position);
};
