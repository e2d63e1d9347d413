/*
 * Tracks scene objects through weak pointers, so being listed does not keep an object alive, and
 * destroys them singly or all together. The manager refuses its own object as an entry, because
 * removeAll destroys that one last, after the list is cleared.
 */
#include "host/DontDestroyManager.h"

#include <algorithm>

#include "engine/Log.h"

void DontDestroyManager::addDontObject(const std::shared_ptr<engine::GameObject>& go) {
  if (!go) return;
  if (go.get() == gameObject()) {
    engine::Log::info("your self dont add    ..............................");
    return;
  }
  if (contains(*go)) {
    engine::Log::error("DontDestroyManager.addDontObject: " + go->name() +
                       " is already registered");
    return;
  }
  dontObject.push_back(go);
}

void DontDestroyManager::removeDontObject(const std::shared_ptr<engine::GameObject>& go) {
  if (!go) return;
  // The object is destroyed even if it was never registered; only a null pointer is ignored.
  std::erase_if(dontObject, [&](const auto& w) { return w.lock() == go; });
  engine::destroy(go);
}

void DontDestroyManager::removeAll() {
  for (const auto& w : dontObject) {
    if (auto go = w.lock()) {
      engine::Log::info("++++++++++" + go->name() + " (GameObject)");
      engine::destroy(go);
    }
  }
  dontObject.clear();
  if (gameObject()) engine::destroy(gameObject()->shared());
}

bool DontDestroyManager::contains(const engine::GameObject& go) const {
  return std::any_of(dontObject.begin(), dontObject.end(),
                     [&](const auto& w) { return w.lock().get() == &go; });
}
