/*
 * Registers the marker's colour and radius as fields under those names.
 */
#include "map/ScenePos.h"

#include "engine/ComponentRegistry.h"

void ScenePos::registerType() {
  engine::ComponentRegistry::instance()
      .add<ScenePos>()
      .field("color", &ScenePos::color)
      .field("radius", &ScenePos::radius);
}
