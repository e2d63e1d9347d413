#pragma once

#include "engine/ui/RectTransform.h"

// UI layout rebuilds for scripts.
class UIUtilsWaper {
 public:
  // Rebuilds its layout at the end of the frame.
  static void set_recttrans_dirty(engine::RectTransform* rect_trans);
  // Rebuilds its layout now.
  static void force_rebuild_layout(engine::RectTransform* rect_trans);
};
