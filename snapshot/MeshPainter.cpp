#include "snapshot/MeshPainter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "snapshot/TextPainter.h"

namespace snapshot {

namespace {

using Triangle = std::array<const PictureVertex*, 3>;

void addPath(cairo_t* cr, const Triangle& t) {
  // Same turning sense for every triangle, so overlapping ones never cancel under the
  // non-zero rule.
  const double area =
      (t[1]->x - t[0]->x) * (t[2]->y - t[0]->y) - (t[2]->x - t[0]->x) * (t[1]->y - t[0]->y);
  const PictureVertex* b = area < 0 ? t[2] : t[1];
  const PictureVertex* c = area < 0 ? t[1] : t[2];
  cairo_move_to(cr, t[0]->x, t[0]->y);
  cairo_line_to(cr, b->x, b->y);
  cairo_line_to(cr, c->x, c->y);
  cairo_close_path(cr);
}

// True when `a` and `b` are the two halves of one axis-aligned rectangle (most UI meshes are
// made of such quads): then it goes in the path as a rectangle, which cairo fills and clips by
// its fast box paths instead of scan converting triangles into a mask.
bool rectangleOf(const Triangle& a, const Triangle& b, PixelBox* box) {
  double x0 = a[0]->x, x1 = a[0]->x, y0 = a[0]->y, y1 = a[0]->y;
  for (const Triangle* t : {&a, &b})
    for (const PictureVertex* v : *t) {
      x0 = std::min(x0, v->x), x1 = std::max(x1, v->x);
      y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
    }
  if (!(x1 > x0 && y1 > y0)) return false;
  // Corners as bits: 1 for the right side, 2 for the bottom; each triangle must hold three
  // distinct corners, and the corners the two leave out must be opposite.
  const auto corners = [&](const Triangle& t, unsigned* missing) {
    unsigned seen = 0;
    for (const PictureVertex* v : t) {
      const bool left = v->x == x0, right = v->x == x1, top = v->y == y0, bottom = v->y == y1;
      if (!(left || right) || !(top || bottom)) return false;
      seen |= 1u << ((right ? 1 : 0) | (bottom ? 2 : 0));
    }
    if (std::popcount(seen) != 3) return false;
    *missing = unsigned(std::countr_zero(~seen & 0xFu));
    return true;
  };
  unsigned ma = 0, mb = 0;
  if (!corners(a, &ma) || !corners(b, &mb) || (ma ^ mb) != 3) return false;
  *box = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Triangles `from`..`to` into the path, pairs that make rectangles as rectangles.
void addPaths(cairo_t* cr, const std::vector<Triangle>& triangles, std::size_t from,
              std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    PixelBox box;
    if (i + 1 < to && rectangleOf(triangles[i], triangles[i + 1], &box)) {
      cairo_rectangle(cr, box.x, box.y, box.width, box.height);
      ++i;
    } else {
      addPath(cr, triangles[i]);
    }
  }
}

bool sameColor(const Triangle& t) {
  return t[0]->color == t[1]->color && t[1]->color == t[2]->color;
}

double channel(std::uint8_t c) { return c / 255.0; }

// The affine map from texture pixels (y down) to picture pixels of one triangle; false when
// its texture coordinates are degenerate.
bool textureToPicture(const Triangle& t, const TextureRegion& r, cairo_matrix_t* out) {
  const double h = r.picture->height();
  double tx[3], ty[3];
  for (int i = 0; i < 3; ++i) {
    tx[i] = r.x + t[i]->u * r.width;
    ty[i] = h - (r.y + t[i]->v * r.height);
  }
  const double t1x = tx[1] - tx[0], t1y = ty[1] - ty[0], t2x = tx[2] - tx[0], t2y = ty[2] - ty[0];
  const double det = t1x * t2y - t2x * t1y;
  if (!(std::fabs(det) >= 1e-12)) return false;  // degenerate, or not finite
  const double s1x = t[1]->x - t[0]->x, s1y = t[1]->y - t[0]->y;
  const double s2x = t[2]->x - t[0]->x, s2y = t[2]->y - t[0]->y;
  // A = [S1 S2] · [T1 T2]⁻¹
  const double a = (s1x * t2y - s2x * t1y) / det, c = (s2x * t1x - s1x * t2x) / det;
  const double b = (s1y * t2y - s2y * t1y) / det, d = (s2y * t1x - s1y * t2x) / det;
  cairo_matrix_init(out, a, b, c, d, t[0]->x - (a * tx[0] + c * ty[0]),
                    t[0]->y - (b * tx[0] + d * ty[0]));
  // A mapping that is not finite matches nothing, not even itself.
  for (const double v : {out->xx, out->yx, out->xy, out->yy, out->x0, out->y0})
    if (!std::isfinite(v)) return false;
  return true;
}

bool sameMatrix(const cairo_matrix_t& m, const cairo_matrix_t& n) {
  const auto near = [](double p, double q) { return std::fabs(p - q) < 1e-6 * (1 + std::fabs(p)); };
  return near(m.xx, n.xx) && near(m.yx, n.yx) && near(m.xy, n.xy) && near(m.yy, n.yy) &&
         near(m.x0, n.x0) && near(m.y0, n.y0);
}

// A triangle corner with its colour, channels in 0..1.
struct Corner {
  double x = 0, y = 0;
  double rgba[4] = {0, 0, 0, 0};
};

Corner cornerOf(const PictureVertex& v) {
  return {
      v.x, v.y, {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)}};
}

void fillPatch(cairo_t* cr, const Corner& a, const Corner& b, const Corner& c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_mesh();
  cairo_mesh_pattern_begin_patch(p);
  cairo_mesh_pattern_move_to(p, a.x, a.y);
  cairo_mesh_pattern_line_to(p, b.x, b.y);
  cairo_mesh_pattern_line_to(p, c.x, c.y);
  // The closing side is a degenerate fourth corner at the first; it takes the first's colour.
  const Corner* corners[4] = {&a, &b, &c, &a};
  for (unsigned i = 0; i < 4; ++i) {
    const double* k = corners[i]->rgba;
    cairo_mesh_pattern_set_corner_color_rgba(p, i, k[0], k[1], k[2], k[3] * alpha);
  }
  cairo_mesh_pattern_end_patch(p);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_line_to(cr, c.x, c.y);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The part of a polygon on one side of a line x = v or y = v, colours interpolated where its
// sides cross the line.
std::vector<Corner> cut(const std::vector<Corner>& polygon, bool onX, double v, bool keepAbove) {
  std::vector<Corner> out;
  const auto coord = [onX](const Corner& k) { return onX ? k.x : k.y; };
  const auto kept = [&](const Corner& k) { return keepAbove ? coord(k) >= v : coord(k) <= v; };
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Corner& a = polygon[i];
    const Corner& b = polygon[(i + 1) % polygon.size()];
    if (kept(a)) out.push_back(a);
    if (kept(a) != kept(b)) {
      const double t = (v - coord(a)) / (coord(b) - coord(a));
      Corner k;
      k.x = a.x + t * (b.x - a.x);
      k.y = a.y + t * (b.y - a.y);
      for (int c = 0; c < 4; ++c) k.rgba[c] = a.rgba[c] + t * (b.rgba[c] - a.rgba[c]);
      out.push_back(k);
    }
  }
  return out;
}

// A triangle whose corners differ in colour, through a mesh pattern. cairo subdivides such a
// pattern down to pixels over its whole extent, so a triangle reaching far past the picture
// (a corner a script put miles away) would take minutes: one that does is first cut to the
// picture, and the part left drawn as a fan of triangles.
void fillBlended(cairo_t* cr, const Triangle& t, double alpha) {
  const Corner a = cornerOf(*t[0]), b = cornerOf(*t[1]), c = cornerOf(*t[2]);
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  const double w = x1 - x0, h = y1 - y0;
  x0 -= 2;
  y0 -= 2;
  x1 += 2;
  y1 += 2;
  const auto near = [&](const Corner& k) {
    return k.x >= x0 - w && k.x <= x1 + w && k.y >= y0 - h && k.y <= y1 + h;
  };
  if (near(a) && near(b) && near(c)) {
    fillPatch(cr, a, b, c, alpha);
    return;
  }
  std::vector<Corner> polygon = {a, b, c};
  polygon = cut(polygon, true, x0, true);
  polygon = cut(polygon, true, x1, false);
  polygon = cut(polygon, false, y0, true);
  polygon = cut(polygon, false, y1, false);
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
    fillPatch(cr, polygon[0], polygon[i], polygon[i + 1], alpha);
}

}  // namespace

void MeshPainter::fill(cairo_t* cr, const std::vector<PictureVertex>& vertices,
                       const std::vector<int>& indices, const TextureRegion* texture,
                       double alpha) {
  if (alpha <= 0) return;
  std::vector<Triangle> triangles;
  triangles.reserve(indices.size() / 3);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Triangle t;
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const int index = indices[i + k];
      ok = ok && index >= 0 && std::size_t(index) < vertices.size();
      if (ok) t[k] = &vertices[std::size_t(index)];
      // A corner a script put at NaN or infinity has nowhere to be drawn.
      ok = ok && std::isfinite(t[k]->x) && std::isfinite(t[k]->y);
    }
    if (ok) triangles.push_back(t);
  }
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  std::size_t i = 0;
  while (i < triangles.size()) {
    const Triangle& first = triangles[i];
    cairo_matrix_t mapping;
    if (texture && texture->picture && textureToPicture(first, *texture, &mapping)) {
      // A run of triangles on the same mapping, clipped once and painted.
      cairo_new_path(cr);
      std::size_t j = i;
      for (cairo_matrix_t next; j < triangles.size() &&
                                textureToPicture(triangles[j], *texture, &next) &&
                                sameMatrix(mapping, next);)
        ++j;
      j = std::max(j, i + 1);  // the run holds at least the triangle it started from
      addPaths(cr, triangles, i, j);
      cairo_save(cr);
      cairo_clip(cr);
      cairo_matrix_t toTexture = mapping;
      if (cairo_matrix_invert(&toTexture) == CAIRO_STATUS_SUCCESS) {
        cairo_pattern_t* p = cairo_pattern_create_for_surface(texture->picture->surface());
        cairo_pattern_set_matrix(p, &toTexture);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, p);
        cairo_paint_with_alpha(cr, channel(first[0]->color.a) * alpha);
        cairo_pattern_destroy(p);
      }
      cairo_restore(cr);
      i = j;
      continue;
    }
    if (!sameColor(first)) {
      fillBlended(cr, first, alpha);
      ++i;
      continue;
    }
    // A run of one-coloured triangles of the same colour: one path, one fill.
    const engine::Color32 c = first[0]->color;
    cairo_new_path(cr);
    std::size_t j = i;
    for (; j < triangles.size() && sameColor(triangles[j]) && triangles[j][0]->color == c &&
           !(texture && texture->picture);)
      ++j;
    addPaths(cr, triangles, i, j);
    if (j == i) {  // a textured triangle without a usable mapping
      addPath(cr, first);
      j = i + 1;
    }
    cairo_set_source_rgba(cr, channel(c.r), channel(c.g), channel(c.b), channel(c.a) * alpha);
    cairo_fill(cr);
    i = j;
  }
  cairo_restore(cr);
}

}  // namespace snapshot
