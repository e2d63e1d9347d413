// Paints display lists built from arbitrary bytes: what scripts can make the scene hold ends up
// in them (positions at NaN or infinity, any colours, any text bytes and sizes, broken index
// lists, sprites whose image bytes are anything). Painting must always end, within the
// fuzzer's time limit, and nothing may escape it or read outside the list.
//
// Input: a stream of items; each starts with a kind byte, then its fields as raw 4-byte floats
// (so NaN and infinity come up), small counts as single bytes, and text as a length byte and
// that many bytes.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "snapshot/DisplayList.h"
#include "snapshot/DisplayListPainter.h"
#include "snapshot/Picture.h"

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  float number() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  std::string text() {
    const std::size_t n = byte();
    std::string s;
    while (s.size() < n && more()) s.push_back(static_cast<char>(byte()));
    return s;
  }
};

snapshot::PixelBox box(Reader& r) { return {r.number(), r.number(), r.number(), r.number()}; }
engine::Color color(Reader& r) { return {r.number(), r.number(), r.number(), r.number()}; }

// A small PNG, half opaque red and half clear, for sprites that name a real image.
std::shared_ptr<const std::string> smallImage() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, 2, 4);
  cairo_fill(cr);
  cairo_destroy(cr);
  auto out = std::make_shared<std::string>();
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
        return CAIRO_STATUS_SUCCESS;
      },
      out.get());
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static snapshot::DisplayListPainter painter;  // fonts load once, as in a recorder worker
  static const std::shared_ptr<const std::string> image = smallImage();
  Reader r{data, size};
  snapshot::DisplayList list;
  list.width = 48;
  list.height = 32;
  while (r.more() && list.items.size() < 64) {
    snapshot::DisplayList::Item item;
    const std::uint8_t kind = r.byte();
    if (kind & 0x80) item.clip = box(r);
    switch (kind % 3) {
      case 0:
        item.kind = snapshot::DisplayList::Item::Kind::Fill;
        item.box = box(r);
        item.color = color(r);
        break;
      case 1: {
        item.kind = snapshot::DisplayList::Item::Kind::Mesh;
        const int vertices = r.byte() % 12, indices = r.byte() % 24;
        for (int i = 0; i < vertices; ++i) {
          snapshot::PictureVertex v;
          v.x = r.number();
          v.y = r.number();
          v.u = r.number();
          v.v = r.number();
          v.color = {r.byte(), r.byte(), r.byte(), r.byte()};
          item.vertices.push_back(v);
        }
        for (int i = 0; i < indices; ++i) item.indices.push_back(int(r.byte()) - 8);
        if (kind & 0x40) {
          snapshot::DisplayList::Texture t;
          t.bytes = (kind & 0x20) ? image : std::make_shared<const std::string>(r.text());
          t.tint = {r.byte(), r.byte(), r.byte(), r.byte()};
          t.x = r.number();
          t.y = r.number();
          t.width = r.number();
          t.height = r.number();
          item.texture = t;
        }
        item.alpha = r.number();
        break;
      }
      default:
        item.kind = snapshot::DisplayList::Item::Kind::Text;
        item.box = box(r);
        item.text = r.text();
        item.style.size = r.number();
        item.style.alignment = static_cast<engine::TextAnchor>(r.byte() % 9);
        item.style.lineSpacing = r.number();
        item.style.color = color(r);
        break;
    }
    list.items.push_back(std::move(item));
  }
  snapshot::Picture picture(list.width, list.height);
  painter.paint(list, picture);
  return 0;
}
