/*
 * Exposes the projector component to scripts as plain fields, with no code run on assignment.
 */
#include "engine/render/Projector.h"

#include "bind/ComponentClasses.h"
#include "engine/render/Material.h"
#include "script/Class.h"

namespace bind {

void publishProjector(script::Runtime& rt) {
  using engine::Projector;
  // fieldOfView shapes the perspective frustum and orthographicSize the orthographic one. An
  // orthographicSize of 5 covers 10 units of height, and an aspectRatio of 2 makes that 20 wide.
  // ignoreLayers is a mask of layers to skip: 8 is the bit of layer 3.
  ComponentClasses::publish<Projector>(rt, "Engine.Projector",
                                       "Casts a material onto the objects in its frustum.")
      .field("nearClipPlane", &Projector::nearClipPlane, "Near plane distance.")
      .field("farClipPlane", &Projector::farClipPlane, "Far plane distance.")
      .field("fieldOfView", &Projector::fieldOfView, "Vertical field of view in degrees.")
      .field("aspectRatio", &Projector::aspectRatio, "Width over height.")
      .field("orthographic", &Projector::orthographic, "Orthographic rather than perspective.")
      .field("orthographicSize", &Projector::orthographicSize, "Half the height, world units.")
      .field("ignoreLayers", &Projector::ignoreLayers, "Layers it does not fall on, one bit each.")
      .field("material", &Projector::material, "The material it casts.");
}

}  // namespace bind
