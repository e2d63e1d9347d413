#include "engine/physics/Collider.h"

#include <vector>

#include "bind/ComponentClasses.h"
#include "script/Class.h"

namespace bind {

// Shapes of the 3D collision world; the layer is their object's.
void publishCollider(script::Runtime& rt) {
  using engine::Collider;
  using engine::Vector3;
  script::Class<Collider>(rt, "Engine.Collider", "A shape ray casts can hit.")
      .base<engine::Component>()
      .field("isTrigger", &Collider::isTrigger, "Hit by casts only when they ask for triggers.")
      .property(
          "bounds", [](Collider& c) { return c.bounds(); },
          "World-space box around the shape, as last read from the transform.");

  using engine::BoxCollider;
  ComponentClasses::publish<BoxCollider, Collider>(rt, "Engine.BoxCollider", "A box.")
      .field("center", &BoxCollider::center, "Offset from the object's origin, local space.")
      .field("size", &BoxCollider::size, "Size in local space.");

  using engine::SphereCollider;
  ComponentClasses::publish<SphereCollider, Collider>(rt, "Engine.SphereCollider", "A sphere.")
      .field("center", &SphereCollider::center, "Offset from the object's origin, local space.")
      .field("radius", &SphereCollider::radius, "Radius, scaled by the largest scale component.");

  using engine::CapsuleCollider;
  ComponentClasses::publish<CapsuleCollider, Collider>(rt, "Engine.CapsuleCollider",
                                                       "A capsule along a local axis.")
      .field("center", &CapsuleCollider::center, "Offset from the object's origin, local space.")
      .field("radius", &CapsuleCollider::radius, "Radius of the caps.")
      .field("height", &CapsuleCollider::height, "Whole length with both caps.")
      .field("direction", &CapsuleCollider::direction, "Its axis: 0 x, 1 y, 2 z.");

  using engine::MeshCollider;
  ComponentClasses::publish<MeshCollider, Collider>(rt, "Engine.MeshCollider",
                                                    "The triangles of a mesh.")
      .field("center", &MeshCollider::center, "Offset from the object's origin, local space.")
      .method("SetMesh",
              [](MeshCollider& m, std::vector<Vector3> vertices, std::vector<int> triangles) {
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
}

}  // namespace bind
