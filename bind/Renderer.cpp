/*
 * Publishes what renderers have in common first, then the plain and the skinned mesh renderer on
 * top of it. The base is registered with script::Class directly, while the two concrete kinds go
 * through ComponentClasses. Materials are held by shared pointers, so a script and several
 * renderers can own the same one.
 */
#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "script/Class.h"

namespace bind {

// The renderer base and the mesh renderers.
void publishRenderer(script::Runtime& rt) {
  using engine::Material;
  using engine::Renderer;
  using Mat = std::shared_ptr<Material>;
  // Reading material may create a private copy, whereas sharedMaterial gives the asset itself, so
  // a change made through the latter shows on other renderers using it. Both setters install the
  // given object as it is. The sharedMaterials getter returns a copy of the list: adding to that
  // copy changes nothing until the list is assigned back. shadowCastingMode is kept as a bool, so
  // writing 2 reads back as 1.
  script::Class<Renderer>(rt, "Engine.Renderer", "Something a camera draws.")
      .base<engine::Component>()
      .property(
          "material", [](Renderer& r) { return r.material(); },
          [](Renderer& r, Mat m) { r.setSharedMaterial(std::move(m)); },
          "This renderer's own copy of its first material (made on first use).")
      .property(
          "sharedMaterial", [](Renderer& r) { return r.sharedMaterial(); },
          [](Renderer& r, Mat m) { r.setSharedMaterial(std::move(m)); },
          "The first material asset, shared with other renderers.")
      .property(
          "materials", [](Renderer& r) { return r.materials(); },
          [](Renderer& r, std::vector<Mat> ms) { r.sharedMaterials = std::move(ms); },
          "Own copies of every material.")
      .property(
          "sharedMaterials", [](Renderer& r) { return r.sharedMaterials; },
          [](Renderer& r, std::vector<Mat> ms) { r.sharedMaterials = std::move(ms); },
          "The material assets.")
      .field("sortingOrder", &Renderer::sortingOrder, "Order within its sorting layer.")
      .field("sortingLayerID", &Renderer::sortingLayerID, "Its sorting layer, by id.")
      .property(
          "sortingLayerName", [](Renderer& r) { return r.sortingLayerName(); },
          [](Renderer& r, const std::string& n) { r.setSortingLayerName(n); },
          "Its sorting layer, by name (an unknown name selects Default).")
      .field("receiveShadows", &Renderer::receiveShadows, "Shadows fall on it.")
      .property(
          "shadowCastingMode", [](Renderer& r) { return r.castShadows ? 1 : 0; },
          [](Renderer& r, int mode) { r.castShadows = mode != 0; },
          "0 casts no shadow, other values do.")
      .field("bounds", &Renderer::bounds, "World-space box it covers.")
      .property(
          "isVisible", [](Renderer& r) { return r.isVisible(); },
          "A camera drew it in the last render pass.");

  using engine::MeshRenderer;
  // The mesh is referred to by its name, not by a handle to a mesh object.
  ComponentClasses::publish<MeshRenderer, Renderer>(rt, "Engine.MeshRenderer", "Draws a mesh.")
      .field("mesh", &MeshRenderer::mesh, "The mesh drawn, by name.");

  using engine::SkinnedMeshRenderer;
  using Node = std::weak_ptr<engine::GameObject>;
  // Bones are weak references: the list doesn't keep a game object alive, and an entry expires
  // when its object is destroyed. The setter replaces the whole list, whose order must match the
  // mesh, or vertices would follow the wrong bones.
  ComponentClasses::publish<SkinnedMeshRenderer, Renderer>(rt, "Engine.SkinnedMeshRenderer",
                                                           "Draws a mesh bent by a chain of bones.")
      .field("sharedMesh", &SkinnedMeshRenderer::sharedMesh, "The mesh drawn, by name.")
      .field("rootBone", &SkinnedMeshRenderer::rootBone, "The top of the bone chain.")
      .property(
          "bones", [](SkinnedMeshRenderer& r) { return r.bones; },
          [](SkinnedMeshRenderer& r, std::vector<Node> bones) { r.bones = std::move(bones); },
          "The bones, in the mesh's order.")
      .field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen,
             "Bends the mesh even when no camera sees it.");
}

}  // namespace bind
