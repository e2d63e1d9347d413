#pragma once

#include <cstdint>

#include "engine/Values.h"
#include "script/FunctionRef.h"

// Forwards the first touch's begin, move and end, away from the UI, to three script globals.
// Whoever uses it makes it, calls Init once the scripts defined the globals, and Update once
// per frame.
class TouchManager {
 public:
  engine::Vector3 lastPosition{0, 0, 0};
  script::FunctionRef onTouchBegin_LuaFun;
  script::FunctionRef onTouchMove_LuaFun;
  script::FunctionRef onTouchEnd_LuaFun;

  // Reads "onTouchBegin_lua", "onTouchMove_lua" and "onTouchEnd_lua".
  void Init();
  void Update();
  std::int32_t GetTouchCount() const;
  void OnTouchBegin(const engine::Vector3& pos);
  void OnTouchMove(const engine::Vector3& pos);
  void OnTouchEnd(const engine::Vector3& pos);
};
