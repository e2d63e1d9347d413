/*
 * Registers the 3D and 2D box colliders, the other 3D colliders and the character controller with
 * ComponentRegistry, tying each field name to a member or a setter. The 3D types go through
 * colliderType, which adds the fields they share before their own.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

template <class C>
ComponentTypeBuilder<C> colliderType() {
  auto b = ComponentRegistry::instance().add<C>();
  b.template field<bool>("isTrigger", &C::isTrigger).template field<Vector3>("center", &C::center);
  return b;
}

}  // namespace

void registerPhysicsComponents() {
  colliderType<BoxCollider>().field("size", &BoxCollider::size);
  colliderType<SphereCollider>().field("radius", &SphereCollider::radius);
  colliderType<CapsuleCollider>()
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  // setMesh takes both lists at once, so each setter passes the new one along with the mesh's
  // current other one. The mesh is complete only after both fields are set.
  colliderType<MeshCollider>()
      .setter<std::vector<Vector3>>(
          "vertices",
          [](MeshCollider& m, std::vector<Vector3> v) { m.setMesh(std::move(v), m.triangles()); })
      .setter<std::vector<int>>("triangles", [](MeshCollider& m, std::vector<int> t) {
        m.setMesh(m.vertices(), std::move(t));
      });
  colliderType<CharacterController>()
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("skinWidth", &CharacterController::skinWidth)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("minMoveDistance", &CharacterController::minMoveDistance)
      .field("collisionMask", &CharacterController::collisionMask);
  // isTrigger and offset are declared in Collider2D, so their member pointers have that class's
  // type, and the field type is spelled out.
  ComponentRegistry::instance()
      .add<BoxCollider2D>()
      .field<bool>("isTrigger", &BoxCollider2D::isTrigger)
      .field<Vector2>("offset", &BoxCollider2D::offset)
      .field("size", &BoxCollider2D::size);
}

}  // namespace engine
