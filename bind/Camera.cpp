/*
 * Publishes the camera component: its projection settings as plain fields, its coordinate
 * conversions as methods and the main camera as a static property. The conversions come in two
 * pairs, world to screen or viewport and back, and z carries the depth in both directions. A
 * script can thus convert a point, shift it in pixels and convert it back at the same depth.
 */
#include "engine/camera/Camera.h"

#include <memory>

#include "bind/ComponentClasses.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

void publishCamera(script::Runtime& rt) {
  using engine::Camera;
  ComponentClasses::publish<Camera>(rt, "Engine.Camera", "A camera: projection and viewport.")
      .staticProperty(
          "main",
          [] {
            // Looked up on each read, so a script that reads the property again sees a change of
            // main camera.
            Camera* c = Camera::main();
            // The script gets a weak handle, so holding it does not keep the camera alive.
            // shared_from_this yields a pointer to a base type, hence the cast back to Camera, and
            // it requires that the camera is already owned by a shared_ptr. With no main camera
            // the empty weak_ptr stands for nil.
            return c ? std::weak_ptr<Camera>(
                           std::static_pointer_cast<Camera>(c->shared_from_this()))
                     : std::weak_ptr<Camera>();
          },
          "The enabled camera tagged \"MainCamera\", or nil.")
      .field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees.")
      .field("orthographic", &Camera::orthographic, "Orthographic rather than perspective.")
      .field("orthographicSize", &Camera::orthographicSize, "Half the view height, world units.")
      .field("nearClipPlane", &Camera::nearClipPlane, "Near plane distance.")
      .field("farClipPlane", &Camera::farClipPlane, "Far plane distance.")
      .field("depth", &Camera::depth, "Cameras render from low to high depth.")
      .field("cullingMask", &Camera::cullingMask, "Layers the camera sees, one bit each.")
      .method("WorldToScreenPoint", &Camera::worldToScreenPoint,
              {"Pixels from the lower left, z the depth in front of the camera.", {"position"}})
      .method("WorldToViewportPoint", &Camera::worldToViewportPoint,
              {"0 to 1 across the viewport, z the depth in front of the camera.", {"position"}})
      .method("ScreenToWorldPoint", &Camera::screenToWorldPoint,
              {"The world point at depth z behind the pixel.", {"position"}})
      .method("ViewportToWorldPoint", &Camera::viewportToWorldPoint,
              {"The world point at depth z behind the viewport point.", {"position"}});
}

}  // namespace bind
