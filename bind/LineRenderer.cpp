/*
 * Exposes the engine's line renderer to scripts as a component derived from Renderer. Width,
 * colour and loop settings are plain fields read and written in place, while the points are
 * reached through the renderer's own functions.
 */
#include "engine/render/LineRenderer.h"

#include <vector>

#include "bind/ComponentClasses.h"
#include "script/Class.h"

namespace bind {

void publishLineRenderer(script::Runtime& rt) {
  using engine::LineRenderer;
  using engine::Vector3;
  // The count has to be set before single points are placed, because SetPosition ignores an index
  // out of range instead of growing the line: going from 2 to 4 points adds two at the origin,
  // which SetPosition can then move. SetPositions takes its list by value and moves it in.
  // GetPositions returns by value, so changing the result does not move the line.
  ComponentClasses::publish<LineRenderer, engine::Renderer>(rt, "Engine.LineRenderer",
                                                            "A polyline through points.")
      .field("useWorldSpace", &LineRenderer::useWorldSpace,
             "Points are world positions (else local to the object).")
      .field("startWidth", &LineRenderer::startWidth, "Width at the first point.")
      .field("endWidth", &LineRenderer::endWidth, "Width at the last point.")
      .field("startColor", &LineRenderer::startColor, "Colour at the first point.")
      .field("endColor", &LineRenderer::endColor, "Colour at the last point.")
      .field("loop", &LineRenderer::loop, "Joins the last point to the first.")
      .property(
          "positionCount", [](LineRenderer& l) { return l.positionCount(); },
          [](LineRenderer& l, int n) { l.setPositionCount(n); },
          "Number of points (growing adds points at the origin).")
      .method("SetPosition", &LineRenderer::setPosition,
              {"Moves one point (an index out of range is ignored).", {"index", "position"}})
      .method("GetPosition", &LineRenderer::getPosition,
              {"One point ((0, 0, 0) out of range).", {"index"}})
      .method(
          "SetPositions",
          [](LineRenderer& l, std::vector<Vector3> points) { l.setPositions(std::move(points)); },
          {"Replaces every point.", {"positions"}})
      .method(
          "GetPositions", [](LineRenderer& l) { return l.positions(); }, "Every point.");
}

}  // namespace bind
