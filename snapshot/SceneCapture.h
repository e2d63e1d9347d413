#pragma once

#include "snapshot/DisplayList.h"

namespace engine {
class Camera;
class GameObject;
class Graphic;
class Text;
}  // namespace engine

namespace snapshot {

// Reads what the screen would show now into a display list: first every orthographic camera
// by depth (its clear colour, its sprite renderers by sorting layer and order, then the
// world-space canvases on layers it sees, by sorting order), then every screen-space root
// canvas by sorting order, its objects depth first in sibling order. Each graphic is taken
// from the mesh its vertex collector built, in its colour and its sprite's image, times the
// alpha of the canvas groups above it; a text is laid out in its rectangle instead of its
// placeholder quads, with the copies and colours its mesh effects would give it. Nothing in
// the scene changes: the meshes rebuilt at the end of the frame are taken as they are. Main
// thread.
class SceneCapture {
 public:
  static DisplayList capture(int width, int height);

 private:
  struct Placement;
  static void addCamera(DisplayList& list, const engine::Camera& camera);
  static void addCanvasTree(DisplayList& list, const engine::GameObject& root,
                            const Placement& placement);
  static void addGraphic(DisplayList& list, engine::Graphic& graphic, const Placement& placement);
  static void addText(DisplayList& list, engine::Text& text, const Placement& placement);
};

}  // namespace snapshot
