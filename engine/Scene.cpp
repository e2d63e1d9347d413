/*
 * Keeps the root list and each root's pointer back to its scene in step as objects enter and
 * leave.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void Scene::addRoot(std::shared_ptr<GameObject> go) {
  // Set before the move below, which empties go.
  go->scene_ = this;
  roots_.push_back(std::move(go));
}

std::shared_ptr<GameObject> Scene::removeRoot(const GameObject& go) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [&](const std::shared_ptr<GameObject>& r) { return r.get() == &go; });
  if (it == roots_.end()) return nullptr;
  // Taken out before the erase, so the object outlives its slot and passes to the caller.
  std::shared_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  out->scene_ = nullptr;
  return out;
}

}  // namespace engine
