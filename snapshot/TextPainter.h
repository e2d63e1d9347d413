#pragma once

#include <string>
#include <string_view>

#include "engine/Values.h"
#include "engine/ui/TextAnchor.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;

namespace snapshot {

// A box in picture pixels: left, top, width, height (y grows downwards).
struct PixelBox {
  double x = 0, y = 0, width = 0, height = 0;
};

// Lays text out in a box and draws it with Pango: shaped by HarfBuzz, put in display order by
// the bidirectional algorithm, in the Noto family (fontconfig falls back across its Latin,
// Cyrillic, Arabic, Thai and CJK faces), wrapped at the box's width and placed by the anchor.
// Text that is already shaped into Arabic presentation forms is taken to be in display order
// (that is how labels without a shaper are fed) and drawn as given, left to right.
class TextPainter {
 public:
  static constexpr const char* kFamily =
      "Noto Sans, Noto Sans Arabic, Noto Sans Thai, "
      "Noto Sans CJK SC, Noto Sans CJK JP, Noto Sans CJK KR";
  static constexpr float kMaxSize = 16384;  // pixels; larger sizes are drawn at this
  struct Style {
    float size = 14;  // pixels
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;                 // lines break at the box's width
    engine::Color color{1, 1, 1, 1};  // alpha already times the canvas groups'
  };

  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  void draw(cairo_t* cr, const std::string& text, const PixelBox& box, const Style& style);
  // Characters of `text` that no face of the family can draw (they would show as boxes).
  int unknownGlyphs(const std::string& text, float size = 14);
  // True when the text holds Arabic presentation forms, i.e. it was shaped before.
  static bool isPreShaped(std::string_view text);
  // Bytes of text that can fill a picture `pictureHeight` high through `box` in `style`:
  // more is never drawn.
  static std::size_t visibleBytes(const PixelBox& box, const Style& style, int pictureHeight);

 private:
  PangoLayout* layout(std::string_view text, float size, double width, const Style* style);

  PangoContext* context_ = nullptr;
  PangoFontDescription* font_ = nullptr;
};

}  // namespace snapshot
