#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects in order. Scenes are made by the SceneManager.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  // Index in the build list; -1 for scenes not from it (the survivors' scene, the boot scene).
  int buildIndex() const { return buildIndex_; }
  std::size_t rootCount() const { return roots_.size(); }
  const std::vector<std::shared_ptr<GameObject>>& rootGameObjects() const { return roots_; }

  // Low level: puts a detached object (no parent, no scene) last among the roots, or takes a root
  // out. No hooks run; call GameObject::refreshActiveFromScene() after adding.
  void addRoot(std::shared_ptr<GameObject> go);
  std::shared_ptr<GameObject> removeRoot(const GameObject& go);

 private:
  friend class SceneManager;
  friend class Transform;

  std::string name_;
  int buildIndex_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine
