#pragma once

#include <cstdint>
#include <vector>

#include "engine/Values.h"

namespace engine {

// 8 bits per channel.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
  // Each channel clamped to [0, 1], times 255, rounded to nearest with halves to even.
  static Color32 from(const Color& c);
};

struct UIVertex {
  Vector3 position{0, 0, 0};
  Color32 color{255, 255, 255, 255};
  Vector2 uv0{0, 0};
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
  bool operator==(const UIVertex&) const = default;
};

// The mesh a graphic hands to the canvas: vertices and triangles (three indices each).
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

// Collects a graphic's mesh while it is built.
class VertexHelper {
 public:
  void clear();
  int currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }

  void addVert(const UIVertex& v) { mesh_.vertices.push_back(v); }
  void addVert(const Vector3& position, Color32 color, const Vector2& uv0);
  // Indices of vertices already added; a triangle naming one that is not there is dropped.
  bool addTriangle(int i0, int i1, int i2);
  // Four corners in order; two triangles (0,1,2) and (2,3,0).
  void addUIVertexQuad(const UIVertex (&quad)[4]);

  UIVertex vertex(int i) const { return mesh_.vertices.at(static_cast<std::size_t>(i)); }
  void setVertex(int i, const UIVertex& v) { mesh_.vertices.at(static_cast<std::size_t>(i)) = v; }
  // One vertex per triangle corner, and back (the form mesh effects work on).
  std::vector<UIVertex> triangleStream() const;
  void setTriangleStream(const std::vector<UIVertex>& stream);

  const UIMesh& mesh() const { return mesh_; }
  UIMesh take() { return std::move(mesh_); }

 private:
  UIMesh mesh_;
};

}  // namespace engine
