/*
 * Stores a sorting layer and order and applies them to the object's renderer, at start and on each
 * setLayer call.
 */
#include "effects/RendererHandle.h"

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"

namespace Orl {

void RendererHandle::start() { setLayer(order, layerName); }

void RendererHandle::setLayer(std::int32_t newOrder, const std::string& newLayerName) {
  order = newOrder;
  // start passes this very member by reference; assigning a string to itself is harmless.
  layerName = newLayerName;
  auto renderer = gameObject()->getComponent<engine::Renderer>();
  if (!renderer) return;
  renderer->setSortingLayerName(layerName);
  renderer->sortingOrder = order;
}

}  // namespace Orl
