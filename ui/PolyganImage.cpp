/*
 * Builds a polygon mesh from a side count and one distance per corner. The DrawPolygon overloads
 * validate and store these values and mark the vertices dirty; onPopulateMesh later turns them
 * into quads. The distance list carries one extra entry that closes the shape, and onPopulateMesh
 * restores that layout if the fields were set directly.
 */
#include "ui/PolyganImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

namespace {

// The mesh takes sides + 1 quads, so the limit of 16249 sides gives 16250 * 4 = 65000 vertices.
// Zero and negative counts pass here and draw nothing later.
bool sidesFit(std::int32_t sides) {
  if (sides <= PolyganImage::kMaxSides) return true;
  engine::Log::error("PolyganImage: " + std::to_string(sides) +
                     " sides is more than a UI mesh holds");
  return false;
}

}  // namespace

void PolyganImage::resetDistances() {
  VerticesDistances.assign(static_cast<std::size_t>(std::max(sides, 0)) + 1, 1.0f);
}

void PolyganImage::DrawPolygon(std::int32_t newSides) {
  if (!sidesFit(newSides)) return;
  sides = newSides;
  resetDistances();
  setVerticesDirty();
}

// Expects one distance per side without the closing entry, which is appended here: {1, 0.5, 1} for
// three sides is stored as {1, 0.5, 1, 1}. On a mismatch the old distances stay.
bool PolyganImage::setDistances(const std::vector<float>& distances) {
  if (static_cast<std::int64_t>(distances.size()) != sides) {
    engine::Log::info("PolyganImage_DrawPolygon_顶点边数不符");
    return false;
  }
  VerticesDistances = distances;
  VerticesDistances.push_back(distances.empty() ? 1.0f : distances.front());
  setVerticesDirty();
  return true;
}

void PolyganImage::DrawPolygon(const std::vector<float>& distances) { setDistances(distances); }

void PolyganImage::DrawPolygon(std::int32_t newSides, const std::vector<float>& distances) {
  if (!sidesFit(newSides)) return;
  sides = newSides;
  setDistances(distances);
}

void PolyganImage::DrawPolygon(std::int32_t newSides, const std::vector<float>& distances,
                               float newRotation) {
  if (!sidesFit(newSides)) return;
  sides = newSides;
  // The rotation changes only if the distances were accepted.
  if (setDistances(distances)) rotation = newRotation;
}

void PolyganImage::start() { setVerticesDirty(); }

void PolyganImage::refreshSize() {
  if (engine::RectTransform* rt = rectTransform()) {
    const engine::Rect& r = rt->rect();
    size = std::min(r.width, r.height);
  }
  // The inner max keeps the upper bound from going below zero, as std::clamp needs low <= high.
  thickness = std::clamp(thickness, 0.0f, std::max(size / 2, 0.0f));
}

void PolyganImage::update() {
  refreshSize();
  // While rotAdapt is on, any other rotation is overwritten on the next update.
  if (rotAdapt && rotation != 270) rotation = 270;
}

void PolyganImage::onPopulateMesh(engine::VertexHelper& vh) {
  vh.clear();
  // A layout group or a late script may resize the rectangle after this frame's update; the
  // mesh is built for the rectangle as it is now.
  refreshSize();
  // Zero sides would divide the circle by zero; too many would not fit a mesh.
  if (sides <= 0 || sides > kMaxSides) return;
  // The loop reads index `sides`, so the list must have sides + 1 entries. The default three
  // entries with three sides are replaced by four ones here.
  if (VerticesDistances.size() != static_cast<std::size_t>(sides) + 1) resetDistances();
  VerticesDistances.back() = VerticesDistances.front();

  engine::RectTransform* rt = rectTransform();
  const float pivotX = rt ? rt->pivot().x : 0.5f;
  const float step = 360.0f / static_cast<float>(sides);
  const engine::Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  engine::Vector2 prevOuter{0, 0};
  engine::Vector2 prevInner{0, 0};
  engine::UIVertex quad[4];
  // Pass 0 has no previous corner, so its quad has no area; passes 1 to `sides` each draw one
  // edge. With four sides the step is 90 degrees and pass 4 returns to the first corner.
  for (std::int32_t i = 0; i <= sides; ++i) {
    // The radius is negative, so adding thickness moves towards the centre: pivot 0.5, size 100
    // and distance 1 give r = -50, and thickness 5 gives q = -45.
    const float r = -pivotX * size * VerticesDistances[static_cast<std::size_t>(i)];
    const float q = thickness + r;
    const float rad = (static_cast<float>(i) * step + rotation) * 0.017453292f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    const engine::Vector2 p1{r * c, r * s};
    const engine::Vector2 p2 = fill ? engine::Vector2{0, 0} : engine::Vector2{q * c, q * s};
    const engine::Vector2 p3 = fill ? engine::Vector2{0, 0} : prevInner;
    const engine::Vector2 pos[4] = {prevOuter, p1, p2, p3};
    SetVbo(pos, uvs, quad);
    vh.addUIVertexQuad(quad);
    prevOuter = p1;
    prevInner = p2;
  }
}

void PolyganImage::registerType() {
  auto b = engine::ComponentRegistry::instance().add<PolyganImage>();
  addGraphicFields(b);
  b.field("fill", &PolyganImage::fill)
      .field("thickness", &PolyganImage::thickness)
      .field("sides", &PolyganImage::sides)
      .field("rotAdapt", &PolyganImage::rotAdapt)
      .field("rotation", &PolyganImage::rotation)
      .field("VerticesDistances", &PolyganImage::VerticesDistances);
}
