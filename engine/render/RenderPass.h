#pragma once

#include <string>
#include <vector>

#include "engine/Values.h"

namespace engine {

class Camera;

// What one camera did in the last frame's render pass.
struct CameraRender {
  std::string camera;  // the camera's object name
  float depth = 0;
  Vector3 position{0, 0, 0};       // where it drew from (after its listeners' onPreCull)
  std::vector<std::string> drawn;  // names of the renderers' objects it saw, in draw order
  bool invertCulling = false;      // the culling state while it drew
  int imageEffects = 0;            // effects that processed its picture
};

// The headless render of a frame. After every frame's late update, each enabled camera in depth
// order: its listeners' onPreCull, culling (the enabled renderers on layers in its culling
// mask), onPreRender, the draw, its image effects in component order (the first gets the
// camera's picture in a temporary texture, each hands its output to the next, the last writes
// the camera's target), then onPostRender. A listener or effect that throws is logged and the
// rest of the pass goes on.
class RenderPass {
 public:
  // Hooks the pass into the frame once per engine life (cameras call this when enabled).
  static void ensureInstalled();
  // Renders now (the frame hook calls this).
  static void run();
  static const std::vector<CameraRender>& lastFrame();
};

}  // namespace engine
