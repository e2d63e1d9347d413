#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"

namespace engine {

class Material;

// Something a camera draws: materials, sorting, and whether a camera saw it last frame.
// `sharedMaterials` are the assets, possibly used by many renderers; material() makes this
// renderer its own copy on first use ("<name> (Instance)") and from then on hands that out.
class Renderer : public Component {
 public:
  Renderer() = default;
  ~Renderer() override;

  // Every enabled renderer on an active object, in the order they were enabled.
  static std::vector<Renderer*> all();

  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::shared_ptr<Material> sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of the first material; null when it has none.
  std::shared_ptr<Material> material();
  // Own copies of every material.
  std::vector<std::shared_ptr<Material>> materials();

  int sortingOrder = 0;
  int sortingLayerID = 0;
  std::string sortingLayerName() const;
  // An unknown name selects Default.
  void setSortingLayerName(std::string_view name);
  bool receiveShadows = true;
  bool castShadows = true;
  // World-space box the renderer covers; set by the owner (meshes, sprites) or a script.
  Bounds bounds;

  // A camera drew it in the last render pass.
  bool isVisible() const { return visible_; }
  void setVisible(bool seen) { visible_ = seen; }  // by the render pass

  void onEnable() override;
  void onDisable() override;

 protected:
  Renderer(const Renderer& other);

 private:
  bool listed_ = false;
  bool visible_ = false;
  std::vector<std::weak_ptr<Material>> instances_;  // per slot: the copy made for this renderer
};

}  // namespace engine
