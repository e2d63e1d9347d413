#pragma once

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"

namespace engine {

struct Collider2D::Body {
  Collider2D* owner = nullptr;
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  Vector2 half{-1, -1};
  Vector2 offset{0, 0};
  Vector2 position{0, 0};
  float angle = 0;
  bool fresh = true;
  bool warned = false;  // its values are out of range and a warning said so
};

// The Box2D world of the 2D colliders (static bodies only: shapes, rays and overlap tests), and
// the trigger contacts of the last frame.
class Physics2DWorld {
 public:
  static Physics2DWorld& instance();

  void add(Collider2D& c);
  void remove(Collider2D& c);
  void syncIfNeeded();
  void syncAll();
  void updateTriggers();
  b2World& world() { return world_; }

  // The contacts the trigger hook runs from the frame (installed once per engine life).
  void ensureHook();

 private:
  Physics2DWorld();
  void sync(Collider2D::Body& b);
  using Key = std::pair<int, int>;  // instance ids, smaller first
  struct Contact {
    std::weak_ptr<Collider2D> a, b;
  };

  b2World world_;
  std::vector<std::unique_ptr<Collider2D::Body>> bodies_;
  std::map<Key, Contact> contacts_;
  long long syncedFrame_ = -1;
  bool changed_ = true;
  Engine::Handle hook_ = 0;
};

}  // namespace engine
