#pragma once

#include "snapshot/DisplayList.h"
#include "snapshot/Picture.h"
#include "snapshot/TextPainter.h"
#include "snapshot/TextureCache.h"

namespace snapshot {

// Paints display lists with cairo and Pango. Keeps its fonts and decoded images between
// pictures; one painter belongs to one thread at a time.
class DisplayListPainter {
 public:
  // Into `picture`, cleared first; it should be the list's size.
  void paint(const DisplayList& list, Picture& picture);
  TextPainter& textPainter() { return text_; }

 private:
  TextPainter text_;
  TextureCache textures_;
};

}  // namespace snapshot
