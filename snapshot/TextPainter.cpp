#include "snapshot/TextPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace snapshot {

namespace {

// Reads one UTF-8 sequence at `i`; malformed bytes count as one code point each.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
  ++i;
  while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
    cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

PangoAlignment horizontal(engine::TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 1:
      return PANGO_ALIGN_CENTER;
    case 2:
      return PANGO_ALIGN_RIGHT;
    default:
      return PANGO_ALIGN_LEFT;
  }
}

double vertical(engine::TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5; }
double across(engine::TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5; }

}  // namespace

TextPainter::TextPainter() {
  // A font map of our own: the default one is per thread and shared with whoever else draws.
  PangoFontMap* map = pango_cairo_font_map_new();
  context_ = pango_font_map_create_context(map);
  g_object_unref(map);
  // The label's alignment is absolute: a right-to-left paragraph must not swap it.
  pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  font_ = pango_font_description_from_string(kFamily);
}

TextPainter::~TextPainter() {
  pango_font_description_free(font_);
  g_object_unref(context_);
}

bool TextPainter::isPreShaped(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = nextCodePoint(text, i);
    if ((cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFC)) return true;
  }
  return false;
}

PangoLayout* TextPainter::layout(std::string_view given, float size, double width,
                                 const Style* style) {
  // Scripts may set any bytes: Pango refuses text that is not UTF-8 (drawing nothing, and
  // warning on stderr, which would change the run's log), so bad sequences become U+FFFD.
  std::string repaired;
  std::string_view text = given;
  if (!g_utf8_validate(given.data(), static_cast<gssize>(given.size()), nullptr)) {
    gchar* valid = g_utf8_make_valid(given.data(), static_cast<gssize>(given.size()));
    repaired = valid;
    g_free(valid);
    text = repaired;
  }
  PangoLayout* l = pango_layout_new(context_);
  pango_layout_set_auto_dir(l, FALSE);
  // Sizes beyond any picture fail in FreeType (drawing nothing, and warning on stderr).
  const double px = std::isfinite(size) ? std::clamp(double(size), 1.0, double(kMaxSize)) : 1.0;
  pango_font_description_set_absolute_size(font_, px * PANGO_SCALE);
  pango_layout_set_font_description(l, font_);
  if (isPreShaped(text)) {
    // Left-to-right override: keep the order the characters were given in.
    const std::string ordered = "\u202D" + std::string(text) + "\u202C";
    pango_layout_set_text(l, ordered.data(), int(ordered.size()));
  } else {
    pango_layout_set_text(l, text.data(), int(text.size()));
  }
  if (width > 0) {
    // Pango widths are ints of 1/1024 pixel: a million pixels is wider than any picture.
    pango_layout_set_width(l, int(std::lround(std::min(width, 1e6) * PANGO_SCALE)));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  }
  if (style) {
    pango_layout_set_alignment(l, horizontal(style->alignment));
    if (style->lineSpacing > 0 && style->lineSpacing != 1)
      pango_layout_set_line_spacing(l, style->lineSpacing);
  }
  return l;
}

std::size_t TextPainter::visibleBytes(const PixelBox& box, const Style& style, int pictureHeight) {
  // Glyphs no narrower than a quarter of the size across the box, lines no closer than half
  // the size down the picture, four bytes a character at most.
  const double size = std::max(4.0, double(std::isfinite(style.size) ? style.size : 4.0f));
  const double spacing = std::max(0.5, double(style.lineSpacing > 0 ? style.lineSpacing : 1));
  const double columns = std::floor(std::min(box.width, 1e6) / (size / 4)) + 1;
  const double rows = std::floor(std::max(1, pictureHeight) / (size * spacing)) + 1;
  return std::size_t(columns * rows) * 4;
}

void TextPainter::draw(cairo_t* cr, const std::string& given, const PixelBox& box,
                       const Style& style) {
  // A box a script put at NaN or infinity, or with no width, shows nothing.
  const bool placed = std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) &&
                      std::isfinite(box.height) && box.width > 0;
  if (given.empty() || !(style.color.a > 0) || !placed) return;
  // A text longer than the picture can show is cut where it would be full, so a label of
  // megabytes neither stalls the painter nor takes its memory; cut between characters.
  cairo_surface_t* target = cairo_get_target(cr);
  const int height = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE
                         ? cairo_image_surface_get_height(target)
                         : 16384;  // as tall as a picture can be
  // A line that overflows may run across the whole picture, not only its box.
  PixelBox reach = box;
  if (!style.wrap && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE)
    reach.width = std::max(box.width, double(cairo_image_surface_get_width(target)));
  std::size_t keep = std::min(given.size(), visibleBytes(reach, style, height));
  while (keep > 0 && keep < given.size() &&
         (static_cast<unsigned char>(given[keep]) & 0xC0) == 0x80)
    --keep;
  const std::string_view text(given.data(), keep);
  // Unwrapped, Pango aligns the lines to the widest; the block is placed in the box here.
  PangoLayout* l = layout(text, style.size, style.wrap ? box.width : 0, &style);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(l, &w, &h);
  const double top = box.y + (box.height - h) * vertical(style.alignment);
  const double left = style.wrap ? box.x : box.x + (box.width - w) * across(style.alignment);
  cairo_save(cr);
  cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
  cairo_move_to(cr, left, top);
  pango_cairo_show_layout(cr, l);
  cairo_restore(cr);
  g_object_unref(l);
}

int TextPainter::unknownGlyphs(const std::string& text, float size) {
  PangoLayout* l = layout(text, size, 0, nullptr);
  const int unknown = pango_layout_get_unknown_glyphs_count(l);
  g_object_unref(l);
  return unknown;
}

}  // namespace snapshot

// Fontconfig keeps one element of its parsed configuration unreachable for the life of the
// process (a leak of the library, once per process, not of ours): the leak checker of sanitized
// builds is told so, here where the fonts are loaded.
#if defined(__SANITIZE_ADDRESS__)
#define LH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LH_LEAK_CHECKED 1
#endif
#endif
#ifdef LH_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
