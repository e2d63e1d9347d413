#pragma once

#include <cstddef>

namespace engine {

class Graphic;

// Graphics marked dirty get their mesh rebuilt once at the end of the frame, after the
// layout rebuilds.
class GraphicRebuilder {
 public:
  static void markForRebuild(Graphic& graphic);
  static void rebuildPending();
  static std::size_t pendingCount();
};

}  // namespace engine
