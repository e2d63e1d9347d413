/*
 * Forwards arc points to a weakly held line renderer; once that is gone, calls do nothing.
 */
#include "ui/LineRendererPoints.h"

#include "engine/render/LineRenderer.h"

void LineRendererPoints::setPositionCount(int count) {
  if (auto l = line_.lock()) l->setPositionCount(count);
}

void LineRendererPoints::setPosition(int index, const engine::Vector3& position) {
  if (auto l = line_.lock()) l->setPosition(index, position);
}
