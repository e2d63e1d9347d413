#pragma once

#include <memory>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Values.h"

class btCollisionShape;

namespace engine {

// A shape of the 3D collision world on its object's layer. While enabled on an active object it
// takes part in the casts of Physics; the world reads its transform (position, rotation and
// scale) once per frame before the first query, and on Physics::syncTransforms(). A trigger
// collider is hit by casts only when they ask for triggers.
class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  bool isTrigger = false;
  // Offset from the object's origin, in its local space.
  Vector3 center{0, 0, 0};

  void onEnable() override;
  void onDisable() override;

  // World-space box around the shape as last read from the transform.
  Bounds bounds() const;

  // The shape at `scale` (the object's world scale); null when it has no volume to hit.
  virtual std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const = 0;
  // The values the shape is made from, to see when it must be made again.
  virtual std::vector<float> shapeKey() const = 0;
  // Colliders of one type with equal keys and scale may use one shape.
  virtual bool sharesShapes() const { return true; }
  // The centre and the shape's values are finite numbers: a shape can be made of them.
  virtual bool hasFiniteValues() const;

  // The world's record of this collider (owned by the world).
  struct Body;
  Body* body() const { return body_; }

 protected:
  Collider(const Collider& other);

 private:
  friend class PhysicsWorld;
  Body* body_ = nullptr;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  Vector3 size{1, 1, 1};
  std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;
  std::vector<float> shapeKey() const override;
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
  // Scaled by the largest of the object's scale components.
  std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;
  std::vector<float> shapeKey() const override;
};

// A capsule along local x (0), y (1) or z (2); height is the whole length with both caps.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;
  std::vector<float> shapeKey() const override;
};

// Triangles of a mesh: vertices in local space, three vertex indices per triangle. Triangles
// with an index out of range are skipped.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
 public:
  void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;
  std::vector<float> shapeKey() const override;
  bool sharesShapes() const override { return false; }
  // Every vertex too, and within the world's limit.
  bool hasFiniteValues() const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  int version_ = 0;
};

}  // namespace engine
