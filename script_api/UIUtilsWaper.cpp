/*
 * Lets scripts request a layout rebuild, either deferred or immediate, and ignores a null rect
 * transform.
 */
#include "script_api/UIUtilsWaper.h"

#include "engine/ui/LayoutRebuilder.h"

void UIUtilsWaper::set_recttrans_dirty(engine::RectTransform* rect_trans) {
  if (rect_trans) engine::LayoutRebuilder::markLayoutForRebuild(*rect_trans);
}

void UIUtilsWaper::force_rebuild_layout(engine::RectTransform* rect_trans) {
  if (rect_trans) engine::LayoutRebuilder::forceRebuildLayoutImmediate(*rect_trans);
}
