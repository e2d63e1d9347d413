/*
 * Declares the manager that owns the pools and is the way to borrow and return their objects.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "pool_sound/Pool.h"

// Named object pools for the whole run, on an object "EzResourceManager" kept across loads.
class EzResourceManager : public engine::ComponentOf<EzResourceManager> {
 public:
  static std::shared_ptr<EzResourceManager> Instance();

  std::map<std::string, std::shared_ptr<Pool>> poolDict;

  // Does nothing when the name is already taken.
  void InitPool(const std::string& poolName, int size,
                const std::shared_ptr<engine::GameObject>& prefab, PoolInflationType type);
  std::shared_ptr<engine::GameObject> GetObjectFromPool(
      const std::string& poolName, const std::shared_ptr<engine::GameObject>& prefab,
      bool autoActive, int autoCreate);
  // Objects without a PoolObject, or whose pool is unknown, are left as they are.
  void ReturnObjectToPool(engine::GameObject* go);
  void ReturnTransformToPool(engine::Transform* t);
  bool CheckAndDestroyPool(engine::GameObject* obj);
  // Null for an unknown name; the pointer is valid only while the pool stays in poolDict.
  Pool* pool(const std::string& poolName);
};
