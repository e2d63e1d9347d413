/*
 * Publishes the 3D collision shapes and the character controller. Collider is registered first as
 * the common base, carrying the trigger flag and the world bounds, and each concrete shape names
 * it as its parent and adds its own dimensions. The character controller is a collider too, with
 * movement methods whose outcome can be read back afterwards from its properties.
 */
#include "engine/physics/Collider.h"

#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/physics/CharacterController.h"
#include "script/Class.h"

namespace bind {

// Shapes of the 3D collision world; the layer is their object's.
void publishCollider(script::Runtime& rt) {
  using engine::Collider;
  using engine::Vector3;
  // Registered with script::Class directly and not through ComponentClasses::publish, unlike the
  // concrete shapes below. Bounds has no setter, and since it reflects the transform as last read,
  // it can lag behind an object that has just moved.
  script::Class<Collider>(rt, "Engine.Collider", "A shape ray casts can hit.")
      .base<engine::Component>()
      .field("isTrigger", &Collider::isTrigger, "Hit by casts only when they ask for triggers.")
      .property(
          "bounds", [](Collider& c) { return c.bounds(); },
          "World-space box around the shape, as last read from the transform.");

  using engine::BoxCollider;
  // The second template argument names the script parent, through which isTrigger and bounds reach
  // the box. The centre is declared per shape because Collider has none.
  ComponentClasses::publish<BoxCollider, Collider>(rt, "Engine.BoxCollider", "A box.")
      .field("center", &BoxCollider::center, "Offset from the object's origin, local space.")
      .field("size", &BoxCollider::size, "Size in local space.");

  using engine::SphereCollider;
  ComponentClasses::publish<SphereCollider, Collider>(rt, "Engine.SphereCollider", "A sphere.")
      .field("center", &SphereCollider::center, "Offset from the object's origin, local space.")
      .field("radius", &SphereCollider::radius, "Radius, scaled by the largest scale component.");

  using engine::CapsuleCollider;
  // Height includes both caps: with height 2 and radius 0.5 the straight part between them is 1
  // long. Direction is a plain number, and nothing here checks that it is 0, 1 or 2.
  ComponentClasses::publish<CapsuleCollider, Collider>(rt, "Engine.CapsuleCollider",
                                                       "A capsule along a local axis.")
      .field("center", &CapsuleCollider::center, "Offset from the object's origin, local space.")
      .field("radius", &CapsuleCollider::radius, "Radius of the caps.")
      .field("height", &CapsuleCollider::height, "Whole length with both caps.")
      .field("direction", &CapsuleCollider::direction, "Its axis: 0 x, 1 y, 2 z.");

  using engine::MeshCollider;
  // triangleCount divides the index count by three, so 36 indices make 12 triangles; the integer
  // division drops an incomplete last triple. Both counts are cast from size_t to int for the
  // script.
  ComponentClasses::publish<MeshCollider, Collider>(rt, "Engine.MeshCollider",
                                                    "The triangles of a mesh.")
      .field("center", &MeshCollider::center, "Offset from the object's origin, local space.")
      .method("SetMesh",
              [](MeshCollider& m, std::vector<Vector3> vertices, std::vector<int> triangles) {
                // The lists arrive by value as the lambda's own copies, so they can be moved into
                // the collider without copying a large mesh again. Vertices and indices are handed
                // over in one call, which keeps the indices from being paired with an older vertex
                // list.
                m.setMesh(std::move(vertices), std::move(triangles));
              },
              {"Local vertices and three vertex indices per triangle.", {"vertices", "triangles"}})
      .property(
          "vertexCount", [](MeshCollider& m) { return static_cast<int>(m.vertices().size()); },
          "Vertices of the mesh.")
      .property(
          "triangleCount",
          [](MeshCollider& m) { return static_cast<int>(m.triangles().size() / 3); },
          "Triangles of the mesh.");

  using engine::CharacterController;
  // Names for the bits that Move returns and collisionFlags reports. One move can touch several
  // sides, so a script should test single bits and not compare the whole value with one name.
  script::Enum<engine::CollisionFlags>(rt, "Engine.CollisionFlags",
                                       "Sides of a character controller that touched something.")
      .value("None", engine::CollisionNone)
      .value("Sides", engine::CollisionSides)
      .value("Above", engine::CollisionAbove)
      .value("Below", engine::CollisionBelow);
  // The size and limit settings are plain fields, while isGrounded, collisionFlags and velocity
  // have no setter because they describe the last move. They change with a move, so a script reads
  // them after calling Move. Move takes a displacement, but SimpleMove takes a speed and applies
  // the frame time and gravity itself, so its argument must not be multiplied by the frame time.
  ComponentClasses::publish<CharacterController, Collider>(
      rt, "Engine.CharacterController", "An upright capsule moved by its owner, sliding on walls.")
      .field("center", &CharacterController::center, "Offset from the object's origin.")
      .field("radius", &CharacterController::radius, "Radius of the capsule.")
      .field("height", &CharacterController::height, "Whole height with both caps.")
      .field("skinWidth", &CharacterController::skinWidth, "Gap kept to what it touches.")
      .field("slopeLimit", &CharacterController::slopeLimit,
             "Steepest ground in degrees it stands on.")
      .field("stepOffset", &CharacterController::stepOffset, "Highest step it climbs.")
      .field("minMoveDistance", &CharacterController::minMoveDistance,
             "Shorter moves are not made.")
      .property(
          "isGrounded", [](CharacterController& c) { return c.isGrounded(); },
          "The last move ended on the ground.")
      .property(
          "collisionFlags", [](CharacterController& c) { return c.collisionFlags(); },
          "Sides that touched something in the last move (CollisionFlags bits).")
      .property(
          "velocity", [](CharacterController& c) { return c.velocity(); },
          "Speed of the last move.")
      .method("Move", &CharacterController::move,
              {"Moves as far as the world allows, sliding along what it meets; the "
               "CollisionFlags of the move.",
               {"motion"}})
      .method(
          "SimpleMove", &CharacterController::simpleMove,
          {"Moves at a speed over this frame under gravity; whether it is grounded.", {"speed"}});
}

}  // namespace bind
