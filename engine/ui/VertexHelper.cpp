/*
 * Builds a UI mesh from vertices and triangle indices, and converts it to and from a flat list of
 * triangle corners. Indices are checked when a triangle is added, so triangleStream can read
 * vertices by index without a check.
 */
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t channel(float v) {
  // NaN becomes 0 first, because clamp would let it through to the integer conversion. An input of
  // 0.5 gives 127.5, which rounds to 128.
  const float c = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f;
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<std::uint8_t>(std::nearbyint(c));
}

}  // namespace

Color32 Color32::from(const Color& c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void VertexHelper::clear() {
  mesh_.vertices.clear();
  mesh_.indices.clear();
}

void VertexHelper::addVert(const Vector3& position, Color32 color, const Vector2& uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  mesh_.vertices.push_back(v);
}

bool VertexHelper::addTriangle(int i0, int i1, int i2) {
  const int n = currentVertCount();
  for (int i : {i0, i1, i2})
    if (i < 0 || i >= n) return false;
  mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2});
  return true;
}

void VertexHelper::addUIVertexQuad(const UIVertex (&quad)[4]) {
  // With four vertices already present, the quad adds triangles (4,5,6) and (6,7,4).
  const int start = currentVertCount();
  for (const auto& v : quad) mesh_.vertices.push_back(v);
  addTriangle(start, start + 1, start + 2);
  addTriangle(start + 2, start + 3, start);
}

std::vector<UIVertex> VertexHelper::triangleStream() const {
  std::vector<UIVertex> out;
  out.reserve(mesh_.indices.size());
  for (int i : mesh_.indices) out.push_back(mesh_.vertices[static_cast<std::size_t>(i)]);
  return out;
}

void VertexHelper::setTriangleStream(const std::vector<UIVertex>& stream) {
  clear();
  // Leftover corners that make no full triangle are dropped: 8 become 6.
  const std::size_t whole = stream.size() - stream.size() % 3;
  mesh_.vertices.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(whole));
  for (std::size_t i = 0; i < whole; ++i) mesh_.indices.push_back(static_cast<int>(i));
}

}  // namespace engine
