/*
 * Keeps resting copies on a stack, with the top serving both as the next copy to hand out and as
 * the model for new ones. The constructor makes the first copy from the template, and populatePool
 * clones all later ones from the stack. NextAvailableObject grows the pool when fewer than two
 * copies rest, and ReturnObjectToPool puts a copy back through AddObjectToPool.
 */
#include "pool_sound/Pool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"

Pool::Pool(std::string name, const std::shared_ptr<engine::GameObject>& poolObjectPrefab,
           engine::GameObject* rootPoolObj, std::int32_t initialCount, PoolInflationType type) {
  if (!poolObjectPrefab) return;
  poolName = std::move(name);
  inflationType = type;
  rootObj = engine::GameObject::create(poolName + "Pool");
  if (rootPoolObj) rootObj->transform().setParent(&rootPoolObj->transform(), false);
  auto first = engine::instantiate(*poolObjectPrefab);
  if (!first) return;
  auto po = first->getComponent<PoolObject>();
  if (!po) po = first->addComponent<PoolObject>();
  po->poolName = poolName;
  AddObjectToPool(*po);
  // These come on top of the first copy: an initialCount of 5 leaves 6 resting, and 0 or less
  // leaves 2.
  populatePool(std::max<std::int32_t>(initialCount, 1));
}

void Pool::AddObjectToPool(PoolObject& po) {
  engine::GameObject* go = po.gameObject();
  if (!go) return;
  go->setActive(false);
  // Most copies come back unchanged: skip the rename and the re-parent then.
  if (go->name() != poolName) go->setName(poolName);
  availableObjStack.push_back(std::static_pointer_cast<PoolObject>(po.shared_from_this()));
  po.isPooled = true;
  if (go->transform().parent() != &rootObj->transform())
    go->transform().setParent(&rootObj->transform(), false);
}

void Pool::populatePool(std::int32_t count) {
  // An empty stack has no model to clone, so nothing is made then.
  for (std::int32_t i = 0; i < count && !availableObjStack.empty(); ++i) {
    engine::GameObject* model = availableObjStack.back()->gameObject();
    if (!model) return;
    auto copy = engine::instantiate(*model);
    auto po = copy ? copy->getComponent<PoolObject>() : nullptr;
    if (!po) return;
    po->poolName = poolName;
    AddObjectToPool(*po);
  }
}

std::shared_ptr<engine::GameObject> Pool::NextAvailableObject(bool autoActive) {
  const auto n = static_cast<std::int32_t>(availableObjStack.size());
  std::shared_ptr<PoolObject> po;
  // Two are needed because the last resting copy must stay behind as the model.
  if (n >= 2) {
    po = availableObjStack.back();
  } else if (inflationType == PoolInflationType::INCREMENT) {
    populatePool(1);
    if (availableObjStack.size() >= 2) po = availableObjStack.back();
  } else {
    // Doubling example: 1 resting and 3 in use give m = 4, so 5 rest afterwards and 4 remain once
    // one is handed out.
    const std::int32_t m = n + std::max<std::int32_t>(objectsInUse, 0);
    if (m > 0) {
      populatePool(m);
      if (availableObjStack.size() >= 2) po = availableObjStack.back();
    }
  }
  // The copy is popped only after this check, so a failed request leaves the stack and the count
  // unchanged.
  if (!po || !po->gameObject()) return nullptr;
  availableObjStack.pop_back();
  ++objectsInUse;
  po->isPooled = false;
  auto go = po->gameObject()->shared();
  if (autoActive) go->setActive(true);
  return go;
}

void Pool::ReturnObjectToPool(PoolObject& po) {
  if (po.poolName != poolName) {
    engine::Log::error("Trying to add object to incorrect pool " + po.poolName + " " + poolName);
    return;
  }
  --objectsInUse;
  if (!po.isPooled) AddObjectToPool(po);
}

bool Pool::Destroy() {
  if (objectsInUse > 0) return false;
  availableObjStack.clear();
  if (rootObj) engine::destroy(*rootObj);
  rootObj.reset();
  return true;
}
