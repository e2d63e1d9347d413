#include "snapshot/DisplayListPainter.h"

#include <cairo.h>

namespace snapshot {

void DisplayListPainter::paint(const DisplayList& list, Picture& picture) {
  picture.clear();
  cairo_t* cr = cairo_create(picture.surface());
  if (list.background) {
    const engine::Color& c = *list.background;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
  }
  for (const DisplayList::Item& item : list.items) {
    cairo_save(cr);
    if (item.clip) {
      cairo_rectangle(cr, item.clip->x, item.clip->y, item.clip->width, item.clip->height);
      cairo_clip(cr);
    }
    switch (item.kind) {
      case DisplayList::Item::Kind::Fill:
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, item.color.r, item.color.g, item.color.b, item.color.a);
        cairo_rectangle(cr, item.box.x, item.box.y, item.box.width, item.box.height);
        cairo_fill(cr);
        break;
      case DisplayList::Item::Kind::Mesh: {
        TextureRegion region;
        if (item.texture)
          region = textures_.get(item.texture->bytes, item.texture->tint, item.texture->x,
                                 item.texture->y, item.texture->width, item.texture->height);
        MeshPainter::fill(cr, item.vertices, item.indices, region.picture ? &region : nullptr,
                          item.alpha);
        break;
      }
      case DisplayList::Item::Kind::Text:
        text_.draw(cr, item.text, item.box, item.style);
        break;
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(picture.surface());
}

}  // namespace snapshot
