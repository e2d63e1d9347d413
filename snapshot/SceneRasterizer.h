#pragma once

#include "snapshot/DisplayListPainter.h"
#include "snapshot/Picture.h"

namespace snapshot {

// The screen as it is now, drawn at once on the calling (main) thread: SceneCapture, then
// DisplayListPainter.
class SceneRasterizer {
 public:
  // A picture the size of the screen.
  Picture draw();
  // Into `picture` (the screen taken to be its size), cleared first.
  void drawInto(Picture& picture);
  TextPainter& textPainter() { return painter_.textPainter(); }

 private:
  DisplayListPainter painter_;
};

}  // namespace snapshot
