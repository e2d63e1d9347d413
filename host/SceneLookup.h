#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace Core {

// The first enabled component of type T on an active object of the loaded scenes.
template <class T>
std::shared_ptr<T> findActiveComponent() {
  for (engine::Scene* scene : engine::SceneManager::loadedScenes()) {
    for (const auto& root : scene->rootGameObjects()) {
      for (auto& c : root->getComponentsInChildren<T>(false)) {
        if (c->enabled() && !c->isDestroyPending()) return c;
      }
    }
  }
  return nullptr;
}

}  // namespace Core
