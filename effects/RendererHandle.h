#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Renderer;
}

namespace Orl {

// Puts its object's renderer on a sorting layer and order.
class RendererHandle : public engine::ComponentOf<RendererHandle> {
 public:
  std::int32_t order = 0;
  std::string layerName;

  void start() override;
  void setLayer(std::int32_t newOrder, const std::string& newLayerName);
};

}  // namespace Orl
