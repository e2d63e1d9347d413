#pragma once

#include <memory>
#include <string>

namespace engine {

// Base of everything in a scene (game objects and components). Objects are held by
// std::shared_ptr; the engine owns them and others keep std::weak_ptr, which expires once the
// object is really gone (at the end of the frame in which it was destroyed).
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object() = default;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Unique among all objects created in this process.
  int instanceId() const { return instanceId_; }
  // True once the object has been taken out of the scene for good.
  bool isDestroyed() const { return destroyed_; }
  // True from the destroy() call until the end of the frame, and after.
  bool isDestroyPending() const { return destroyPending_ || destroyed_; }

 protected:
  // A copy is a new object: same name, new instance id, not destroyed.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;

  friend class Engine;
  friend class GameObject;
  bool destroyed_ = false;
  bool destroyPending_ = false;

 private:
  std::string name_;
  int instanceId_;
};

// Destroys a game object (with its children) or a component at the end of the current frame:
// onDisable, then onDestroy, then it is gone from lookups. Destroying a Transform is refused.
void destroy(Object& object);
void destroy(const std::shared_ptr<Object>& object);

}  // namespace engine
