#include "engine/Scene.h"

#include <algorithm>
#include <iterator>

#include "engine/GameObject.h"

namespace engine {

void Scene::addRoot(std::shared_ptr<GameObject> go) {
  // Set before the move below, which empties go.
  go->scene_ = this;
  roots_.push_back(std::move(go));
}

std::shared_ptr<GameObject> Scene::removeRoot(const GameObject& go) {
  // From the back: the root made last is the one most often moved under a parent.
  auto it = std::find_if(roots_.rbegin(), roots_.rend(),
                         [&](const std::shared_ptr<GameObject>& r) { return r.get() == &go; });
  if (it == roots_.rend()) return nullptr;
  std::shared_ptr<GameObject> out = std::move(*it);
  roots_.erase(std::next(it).base());
  out->scene_ = nullptr;
  return out;
}

}  // namespace engine
