#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "pool_sound/PoolInflationType.h"
#include "pool_sound/PoolObject.h"

// Deactivated copies of one template, handed out and taken back instead of being made and
// destroyed each time. At least one copy always rests: it is the model for new ones.
class Pool {
 public:
  // A null template leaves an empty pool without name or root.
  Pool(std::string poolName, const std::shared_ptr<engine::GameObject>& poolObjectPrefab,
       engine::GameObject* rootPoolObj, std::int32_t initialCount, PoolInflationType type);

  // One copy (activated when `autoActive`), or null when the pool cannot make one.
  std::shared_ptr<engine::GameObject> NextAvailableObject(bool autoActive);
  void ReturnObjectToPool(PoolObject& po);
  // False while copies are out; otherwise destroys the root with every resting copy.
  bool Destroy();

  bool Be_in_use() const { return objectsInUse != 0; }
  std::size_t availableCount() const { return availableObjStack.size(); }
  std::int32_t inUseCount() const { return objectsInUse; }
  const std::string& name() const { return poolName; }
  engine::GameObject* root() const { return rootObj.get(); }

 private:
  void AddObjectToPool(PoolObject& po);
  void populatePool(std::int32_t initialCount);

  std::vector<std::shared_ptr<PoolObject>> availableObjStack;  // back() is the top
  std::shared_ptr<engine::GameObject> rootObj;
  PoolInflationType inflationType = PoolInflationType::INCREMENT;
  std::string poolName;
  std::int32_t objectsInUse = 0;
};
