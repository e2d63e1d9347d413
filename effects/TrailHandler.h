#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class TrailRenderer;
}

namespace Orl {

// Clears its trail whenever it is switched on or off, so that a pooled object does not draw a
// streak from where it was before.
class TrailHandler : public engine::ComponentOf<TrailHandler> {
 public:
  std::weak_ptr<engine::TrailRenderer> trail;

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void clear();
};

}  // namespace Orl
