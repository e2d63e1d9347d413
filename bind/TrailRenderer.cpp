/*
 * Publishes the trail renderer on top of the common renderer class, with its settings as fields
 * and its recorded points open to reading and clearing.
 */
#include "engine/render/TrailRenderer.h"

#include "bind/ComponentClasses.h"
#include "script/Class.h"

namespace bind {

void publishTrailRenderer(script::Runtime& rt) {
  using engine::TrailRenderer;
  // time and minVertexDistance together bound the number of points: at 5 units a second, a time of
  // 2 and a distance of 0.1 give a trail about 10 units long with roughly 100 points.
  ComponentClasses::publish<TrailRenderer, engine::Renderer>(rt, "Engine.TrailRenderer",
                                                             "A ribbon behind a moving object.")
      .field("time", &TrailRenderer::time, "Seconds a point stays.")
      .field("minVertexDistance", &TrailRenderer::minVertexDistance,
             "How far the object moves before a point is added.")
      .field("startWidth", &TrailRenderer::startWidth, "Width at the object.")
      .field("endWidth", &TrailRenderer::endWidth, "Width at the oldest point.")
      .field("emitting", &TrailRenderer::emitting, "New points are added.")
      .property(
          "positionCount", [](TrailRenderer& t) { return t.positionCount(); },
          "Points in the trail.")
      .method("GetPosition", &TrailRenderer::getPosition, {"One point, oldest first.", {"index"}})
      .method("Clear", &TrailRenderer::clear, "Drops every point.");
}

}  // namespace bind
