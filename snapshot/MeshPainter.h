#pragma once

#include <vector>

#include "engine/ui/VertexHelper.h"
#include "snapshot/Picture.h"

typedef struct _cairo cairo_t;

namespace snapshot {

// A mesh corner placed in the picture: pixels from the top-left, its colour and texture
// coordinate (0..1 over the sprite's rect, v upwards).
struct PictureVertex {
  double x = 0, y = 0;
  double u = 0, v = 0;
  engine::Color32 color;
};

// Where a textured mesh samples: the texture's picture and the sprite's rect in it, in texture
// pixels from the bottom-left (the way sprite rects are given).
struct TextureRegion {
  const Picture* picture = nullptr;
  double x = 0, y = 0, width = 0, height = 0;
};

// Fills a mesh's triangles: in their vertex colours (blended across a triangle when its
// corners differ), or with a texture mapped through the texture coordinates and shaded by the
// first corner's alpha. `alpha` multiplies everything (the canvas groups). Runs of triangles
// that share a colour or a texture mapping are filled as one path, so the two halves of a quad
// meet without a seam; two halves of an axis-aligned box go in as the box, which cairo fills
// and clips far faster than triangles.
class MeshPainter {
 public:
  static void fill(cairo_t* cr, const std::vector<PictureVertex>& vertices,
                   const std::vector<int>& indices, const TextureRegion* texture, double alpha);
};

}  // namespace snapshot
