#pragma once

namespace engine {

// Registers the 3D and 2D colliders and their scene fields. A mesh collider is written
//   {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...]}.
void registerPhysicsComponents();

}  // namespace engine
