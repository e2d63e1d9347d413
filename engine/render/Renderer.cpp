/*
 * Keeps the list of enabled renderers and gives each renderer its own material copies on demand.
 * onEnable and onDisable add and remove the renderer, with listed_ saying whether it is in the
 * list, and all() hands the render pass a filtered snapshot.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {

std::vector<Renderer*>& enabledRenderers() {
  static std::vector<Renderer*> list;
  return list;
}

}  // namespace

// listed_, visible_ and instances_ are left at their defaults. The copy joins the list through its
// own onEnable, and its first material() call makes new materials even where the source already
// had its own.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      sortingOrder(other.sortingOrder),
      sortingLayerID(other.sortingLayerID),
      receiveShadows(other.receiveShadows),
      castShadows(other.castShadows),
      bounds(other.bounds) {}

// The list holds raw pointers, so a renderer destroyed while enabled must take itself out.
Renderer::~Renderer() {
  if (listed_) std::erase(enabledRenderers(), this);
}

std::vector<Renderer*> Renderer::all() {
  std::vector<Renderer*> out;
  for (Renderer* r : enabledRenderers())
    if (r->isActiveAndEnabled() && !r->isDestroyPending()) out.push_back(r);
  return out;
}

// Enabling again appends at the end, which changes the draw order among renderers with equal
// sorting.
void Renderer::onEnable() {
  if (!listed_) enabledRenderers().push_back(this);
  listed_ = true;
}

void Renderer::onDisable() {
  if (listed_) std::erase(enabledRenderers(), this);
  listed_ = false;
  visible_ = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
}

// Goes through materials(), so asking for the first material copies the other slots too.
std::shared_ptr<Material> Renderer::material() {
  if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
  return materials().front();
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  instances_.resize(sharedMaterials.size());
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
    // A slot whose material was replaced since its copy was made gets a new copy.
    if (!sharedMaterials[i] || instances_[i].lock() == sharedMaterials[i]) continue;
    auto copy = std::make_shared<Material>(*sharedMaterials[i]);
    copy->setName(sharedMaterials[i]->name() + " (Instance)");
    sharedMaterials[i] = copy;
    instances_[i] = copy;
  }
  return sharedMaterials;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::idToName(sortingLayerID); }

void Renderer::setSortingLayerName(std::string_view name) {
  sortingLayerID = SortingLayer::nameToID(name);
}

}  // namespace engine
