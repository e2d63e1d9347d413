/*
 * Empties the object's trail each time the component is enabled or disabled, looking the renderer
 * up on the spot when none is cached.
 */
#include "effects/TrailHandler.h"

#include "engine/GameObject.h"
#include "engine/render/TrailRenderer.h"

namespace Orl {

void TrailHandler::start() {
  if (!trail.lock()) trail = gameObject()->getComponent<engine::TrailRenderer>();
}

void TrailHandler::clear() {
  auto t = trail.lock();
  if (!t) t = gameObject()->getComponent<engine::TrailRenderer>();
  if (t) t->clear();
}

void TrailHandler::onEnable() { clear(); }
void TrailHandler::onDisable() { clear(); }

}  // namespace Orl
