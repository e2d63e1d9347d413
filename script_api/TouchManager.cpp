#include "script_api/TouchManager.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "host/LuaEnvSingleton.h"

void TouchManager::Init() {
  script::Runtime& rt = LuaEnvSingleton::Instance();
  onTouchBegin_LuaFun = rt.globalFunction("onTouchBegin_lua");
  onTouchMove_LuaFun = rt.globalFunction("onTouchMove_lua");
  onTouchEnd_LuaFun = rt.globalFunction("onTouchEnd_lua");
}

std::int32_t TouchManager::GetTouchCount() const { return engine::Input::touchCount(); }

void TouchManager::Update() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch t = engine::Input::getTouch(0);
  // The event system's own pointer state is from its last pass, which may come before or
  // after this call in the frame; what lies under the touch now is the same either way.
  auto* es = engine::EventSystem::current();
  if (es && !es->raycastAll(t.position).empty()) return;
  const engine::Vector3 pos{t.position.x, t.position.y, 0};
  switch (t.phase) {
    case engine::TouchPhase::Began:
      OnTouchBegin(pos);
      break;
    case engine::TouchPhase::Moved:
      OnTouchMove(pos);
      break;
    case engine::TouchPhase::Ended:
      OnTouchEnd(pos);
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
}

void TouchManager::OnTouchBegin(const engine::Vector3& pos) {
  lastPosition = pos;
  if (onTouchBegin_LuaFun) onTouchBegin_LuaFun.invoke(pos);
}

void TouchManager::OnTouchMove(const engine::Vector3& pos) {
  lastPosition = pos;
  if (onTouchMove_LuaFun) onTouchMove_LuaFun.invoke(pos);
}

void TouchManager::OnTouchEnd(const engine::Vector3& pos) {
  // Leaves lastPosition alone, so it still holds the last forwarded begin or move.
  if (onTouchEnd_LuaFun) onTouchEnd_LuaFun.invoke(pos);
}
