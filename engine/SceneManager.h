#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

// A scene load in progress, from loadSceneAsync.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // 0 until the load runs, 1 once done.
  float progress() const { return done_ ? 1.0f : progress_; }
  // Success of the load (valid once done).
  bool succeeded() const { return succeeded_; }

 private:
  friend class SceneManager;
  bool done_ = false;
  bool succeeded_ = false;
  float progress_ = 0;
};

// The build list and the loaded scenes. Index 0 is the launcher, 1 the update scene, then the
// game scenes. Each entry is a JSON scene file:
//   {"name": "Update", "objects": [ ...objects as SceneBuilder reads them... ]}
// A built-in copy of a scene can be registered; it is used when the file cannot be read.
// One scene is active at a time; objects passed to dontDestroyOnLoad live in a separate scene
// that loads never touch.
class SceneManager {
 public:
  // Replaces the build list with these scene file paths.
  static void setBuildList(std::vector<std::string> paths);
  static const std::vector<std::string>& buildList();
  static int sceneCountInBuildSettings();
  // The scene's JSON text used when entry `index` has no readable file; a bundle's scene comes
  // with the scope its {"$asset"} values are looked up in.
  static void registerBuiltinScene(int index, std::string json, AssetScope assets = {});

  // Replaces every object of the active scene (those kept by dontDestroyOnLoad stay) with the
  // scene at `index`. Inside a frame the load happens at the end of it; otherwise at once.
  // False (and an error line) when the index is out of range; a scene that cannot be read or
  // parsed loads as an empty scene and is reported with an error line.
  static bool loadScene(int index);
  // By scene name (the file's "name", else the file name without extension).
  static bool loadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> loadSceneAsync(int index);

  // The scene new objects go to; an empty scene before any load.
  static Scene& activeScene();
  // The scene of the objects kept across loads.
  static Scene& survivorsScene();
  // The active scene and the survivors' scene.
  static std::vector<Scene*> loadedScenes();

  // Called after each completed load with the new active scene.
  static void setSceneLoadedCallback(std::function<void(Scene&)> fn);

  // Drops every scene and object (no hooks run) and the build list. Used by Engine::reset().
  static void reset();

 private:
  static bool loadNow(int index);
  static bool loadNowGuarded(int index);
};

// The first active, enabled component of type T in the loaded scenes; null when none.
template <class T>
std::shared_ptr<T> findObjectOfType() {
  for (Scene* scene : SceneManager::loadedScenes()) {
    for (const auto& root : scene->rootGameObjects()) {
      std::shared_ptr<T> found;
      root->visit(false, [&](const GameObject& go) {
        for (const auto& t : go.getComponents<T>()) {
          if (t->isActiveAndEnabled() && !t->isDestroyed()) {
            found = t;
            return true;
          }
        }
        return false;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

// Every active, enabled component of type T in the loaded scenes, in hierarchy order.
template <class T>
std::vector<std::shared_ptr<T>> findObjectsOfType() {
  std::vector<std::shared_ptr<T>> out;
  for (Scene* scene : SceneManager::loadedScenes()) {
    for (const auto& root : scene->rootGameObjects()) {
      root->visit(false, [&](const GameObject& go) {
        for (auto& t : go.getComponents<T>())
          if (t->isActiveAndEnabled() && !t->isDestroyed()) out.push_back(std::move(t));
        return false;
      });
    }
  }
  return out;
}

}  // namespace engine
