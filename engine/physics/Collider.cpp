/*
 * Builds Bullet collision shapes from the values of the box, sphere, capsule and mesh colliders,
 * and ties each collider's life to PhysicsWorld. Enabling adds a collider to the world, and
 * disabling or destroying it removes it. The object's scale is worked into the shape's dimensions
 * or vertices, and a null shape means there is nothing to hit. The key of a collider lists the
 * values its shape depends on, so whatever makeShape reads, apart from the scale, must show up in
 * it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace {

// A triangle mesh shape that owns its triangles.
struct MeshHolder {
  std::unique_ptr<btTriangleMesh> mesh;
};
// The holder is the first base so that the triangles exist before the Bullet base builds its tree
// from them, and are freed only after it is gone. As a plain member they would be created too
// late, since bases come before members.
class OwnedMeshShape : private MeshHolder, public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

// body_ is left out on purpose of the copy: it starts null, because the world's record belongs to
// the other collider.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

// The derived part is already destroyed here, so the removal must not call makeShape or shapeKey,
// which are pure virtual at this level.
Collider::~Collider() { PhysicsWorld::instance().remove(*this); }

void Collider::onEnable() { PhysicsWorld::instance().add(*this); }
void Collider::onDisable() { PhysicsWorld::instance().remove(*this); }

Bounds Collider::bounds() const {
  Bounds b;
  // A collider the world does not hold gets default Bounds.
  if (!body_ || !body_->inWorld) return b;
  btVector3 lo, hi;
  body_->object.getCollisionShape()->getAabb(body_->object.getWorldTransform(), lo, hi);
  b.setMinMax(fromBt(lo), fromBt(hi));
  return b;
}

// Goes through the virtual shapeKey, so a subclass whose key lists its real dimensions needs no
// override.
bool Collider::hasFiniteValues() const {
  const std::vector<float> key = shapeKey();
  return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z) &&
         std::all_of(key.begin(), key.end(), [](float v) { return std::isfinite(v); });
}

// Taking absolute values lets a mirrored scale work: size (2, 1, 1) at scale (-1, 3, 1) gives
// halves (1, 1.5, 0.5). Only a box with all three at zero is refused; a flat one still gets a
// shape.
std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vector3& scale) const {
  const Vector3 half = glm::abs(size * scale) * 0.5f;
  if (half.x <= 0 && half.y <= 0 && half.z <= 0) return nullptr;
  auto shape = std::make_unique<btBoxShape>(toBt(half));
  shape->setMargin(0);  // casts hit the box itself, not a rounded shell around it
  return shape;
}
std::vector<float> BoxCollider::shapeKey() const { return {size.x, size.y, size.z}; }

// The shape stays round under uneven scale: radius 0.5 at scale (1, 3, 2) gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vector3& scale) const {
  const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  if (r <= 0) return nullptr;
  return std::make_unique<btSphereShape>(r);
}
std::vector<float> SphereCollider::shapeKey() const { return {radius}; }

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vector3& scale) const {
  // Clamped because it indexes the scale; a direction of 7 acts as z.
  const int axis = std::clamp(direction, 0, 2);
  const float along = scale[axis];
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = std::abs(radius) * across;
  if (r <= 0) return nullptr;
  // A capsule shorter than its two caps is a sphere.
  const float cylinder = std::max(0.0f, std::abs(height) * along - 2 * r);
  // Bullet takes the length between the cap centres, not the whole height. Radius 0.5 and height 2
  // at scale (1, 2, 1) along y give r = 0.5 and cylinder = 4 - 1 = 3.
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}
std::vector<float> CapsuleCollider::shapeKey() const {
  return {radius, height, static_cast<float>(direction)};
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  // The key holds only this number, so without the increment a new mesh would look unchanged.
  ++version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vector3& scale) const {
  auto mesh = std::make_unique<btTriangleMesh>();
  const int n = static_cast<int>(vertices_.size());
  // One or two leftover indices at the end are dropped: seven indices give two triangles.
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    const auto at = [&](int k) { return toBt(vertices_[static_cast<std::size_t>(k)] * scale); };
    mesh->addTriangle(at(a), at(b), at(c), true);
  }
  // Reached with no triangles when the mesh is empty or every index triple was skipped.
  if (mesh->getNumTriangles() == 0) return nullptr;
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}
bool MeshCollider::hasFiniteValues() const {
  // A tree of triangles is built from the vertices before the world sees their bounds.
  return Collider::hasFiniteValues() &&
         std::all_of(vertices_.begin(), vertices_.end(), [](const Vector3& v) {
           // NaN fails these comparisons and infinity exceeds the limit, so no separate finite
           // test is needed.
           return std::abs(v.x) <= Physics::kWorldLimit && std::abs(v.y) <= Physics::kWorldLimit &&
                  std::abs(v.z) <= Physics::kWorldLimit;
         });
}

// Two colliders whose meshes were each set once both have version 1, so equal keys do not mean
// equal meshes; that is why sharesShapes() is false for this type.
std::vector<float> MeshCollider::shapeKey() const { return {static_cast<float>(version_)}; }

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
