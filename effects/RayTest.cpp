/*
 * Turns the phase of touch 0 into a call to a global script function. The function is looked up
 * anew for each event, so one defined or replaced while running is picked up. Further fingers and
 * resting touches are not reported.
 */
#include "effects/RayTest.h"

#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"

namespace {

// Gives an empty reference when there is no script runtime; callers test the reference before
// invoking it.
script::FunctionRef lookUp(const char* global) {
  script::Runtime* rt = LuaEnvSingleton::current();
  return rt ? rt->globalFunction(global) : script::FunctionRef{};
}

}  // namespace

// The script gets three arguments on a hit and only the position otherwise, so it can tell the
// cases apart by the missing instance id. Having no main camera counts as a miss.
void RayTest::callWithHit(const script::FunctionRef& function, const engine::Vector2& position) {
  if (!function) return;
  engine::RaycastHit hit;
  const engine::Camera* camera = engine::Camera::main();
  if (camera &&
      engine::Physics::raycast(camera->screenPointToRay({position.x, position.y, 0}), hit,
                               kRayLength) &&
      hit.gameObject()) {
    function.invoke(position, hit.gameObject()->instanceId(), hit.point);
    return;
  }
  function.invoke(position);
}

void RayTest::update() {
  if (engine::Input::touchCount() < 1) return;
  const engine::Touch touch = engine::Input::getTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      luaFun_began = lookUp(kBegan);
      callWithHit(luaFun_began, touch.position);
      break;
    case engine::TouchPhase::Moved:
      luaFun_moved = lookUp(kMoved);
      if (luaFun_moved) luaFun_moved.invoke(touch.position);
      break;
    case engine::TouchPhase::Ended:
      luaFun_ended = lookUp(kEnded);
      callWithHit(luaFun_ended, touch.position);
      break;
    case engine::TouchPhase::Canceled:
      if (auto canceled = lookUp(kCanceled)) canceled.invoke(touch.position);
      break;
    case engine::TouchPhase::Stationary:
      break;
  }
}
