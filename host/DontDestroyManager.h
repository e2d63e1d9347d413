#pragma once

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "host/PersistentSingleton.h"

// A registry of scene objects that outlive scene loads, so that they can be destroyed
// together. Callers keep the objects across loads themselves.
class DontDestroyManager : public Core::PersistentSingleton<DontDestroyManager> {
 public:
  void addDontObject(const std::shared_ptr<engine::GameObject>& go);
  void removeDontObject(const std::shared_ptr<engine::GameObject>& go);
  void removeAll();

  bool contains(const engine::GameObject& go) const;
  std::size_t size() const { return dontObject.size(); }

 private:
  // Used as a set, in registration order.
  std::vector<std::weak_ptr<engine::GameObject>> dontObject;
};
