/*
 * Finds pools by name and routes objects back to them by the name stored in their PoolObject.
 * Pools come from InitPool, directly or on first demand through GetObjectFromPool, and stay in
 * poolDict until CheckAndDestroyPool removes an idle one.
 */
#include "resource/EzResourceManager.h"

#include "engine/Log.h"

namespace {
std::weak_ptr<EzResourceManager>& slot() {
  static std::weak_ptr<EzResourceManager> s;
  return s;
}
}  // namespace

std::shared_ptr<EzResourceManager> EzResourceManager::Instance() {
  // The slot is weak, so it does not keep the manager alive; if the manager has been destroyed, a
  // new one with no pools is made.
  if (auto s = slot().lock(); s && !s->isDestroyed()) return s;
  auto go = engine::GameObject::create("EzResourceManager");
  engine::dontDestroyOnLoad(*go);
  auto created = go->addComponent<EzResourceManager>();
  slot() = created;
  return created;
}

Pool* EzResourceManager::pool(const std::string& poolName) {
  auto it = poolDict.find(poolName);
  return it == poolDict.end() ? nullptr : it->second.get();
}

void EzResourceManager::InitPool(const std::string& poolName, int size,
                                 const std::shared_ptr<engine::GameObject>& prefab,
                                 PoolInflationType type) {
  // The first call for a name wins: a later size, prefab or type is ignored.
  if (poolDict.count(poolName)) return;
  if (!prefab) {
    engine::Log::error("[EzResourceManager] Invalide prefab name for pooling :" + poolName);
    return;
  }
  poolDict[poolName] = std::make_shared<Pool>(poolName, prefab, gameObject(), size, type);
}

std::shared_ptr<engine::GameObject> EzResourceManager::GetObjectFromPool(
    const std::string& poolName, const std::shared_ptr<engine::GameObject>& prefab, bool autoActive,
    int autoCreate) {
  // With autoCreate 3, a new pool rests 4 copies, then hands one out. With 0 or less, an unknown
  // name gives null.
  if (autoCreate > 0 && !poolDict.count(poolName))
    InitPool(poolName, autoCreate, prefab, PoolInflationType::INCREMENT);
  Pool* p = pool(poolName);
  return p ? p->NextAvailableObject(autoActive) : nullptr;
}

void EzResourceManager::ReturnObjectToPool(engine::GameObject* go) {
  if (!go) return;
  auto po = go->getComponent<PoolObject>();
  if (!po) return;
  if (Pool* p = pool(po->poolName)) p->ReturnObjectToPool(*po);
}

void EzResourceManager::ReturnTransformToPool(engine::Transform* t) {
  if (!t || !t->gameObject()) return;
  engine::GameObject* go = t->gameObject();
  go->setActive(false);
  t->setParent(nullptr, false);
  ReturnObjectToPool(go);
}

bool EzResourceManager::CheckAndDestroyPool(engine::GameObject* obj) {
  if (!obj) return false;
  auto po = obj->getComponent<PoolObject>();
  if (!po) return false;
  Pool* p = pool(po->poolName);
  if (!p || p->Be_in_use()) return false;
  if (!p->Destroy()) return false;
  // po is a shared pointer, so its name can still be read after Destroy, even if obj was under the
  // pool's root.
  poolDict.erase(po->poolName);
  return true;
}
