#pragma once

#include <cstdint>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Transform.h"

// The recycling scroll list for scripts; each call does nothing without a list on the object.
class InfinitScrollWaper {
 public:
  using ItemCallback = std::function<void(engine::Transform*, std::int32_t)>;

  static void RefreshScroll(engine::GameObject& object);
  static void FillScroll(engine::GameObject& object, std::int32_t totalCount);
  static void ClearScroll(engine::GameObject& object);
  static void SetInstantiateCallback(engine::GameObject& object, ItemCallback callback);
  static void SnapItem(engine::GameObject& object, std::int32_t index, float speed);
};
