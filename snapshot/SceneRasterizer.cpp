/*
 * Both ways of drawing end in drawInto, which captures at the picture's own size, so list and
 * picture agree.
 */
#include "snapshot/SceneRasterizer.h"

#include "engine/Screen.h"
#include "snapshot/SceneCapture.h"

namespace snapshot {

Picture SceneRasterizer::draw() {
  Picture p(engine::Screen::width(), engine::Screen::height());
  drawInto(p);
  return p;
}

void SceneRasterizer::drawInto(Picture& picture) {
  painter_.paint(SceneCapture::capture(picture.width(), picture.height()), picture);
}

}  // namespace snapshot
