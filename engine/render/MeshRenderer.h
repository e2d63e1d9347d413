#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;

// Draws the mesh named by `mesh` (meshes are engine assets; the name is what is kept).
class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
 public:
  std::string mesh;
};

// A mesh bent by a chain of bones.
class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer, Renderer> {
 public:
  std::string sharedMesh;
  std::weak_ptr<GameObject> rootBone;
  std::vector<std::weak_ptr<GameObject>> bones;
  bool updateWhenOffscreen = false;
};

}  // namespace engine
