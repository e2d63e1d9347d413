#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Whether a line longer than the rectangle is wrapped onto the next line or runs past it.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
const char* wrapModeName(HorizontalWrapMode m);
// "Wrap" or "Overflow"; nullopt otherwise.
std::optional<HorizontalWrapMode> wrapModeFromName(std::string_view name);

// A text label. There are no fonts here: glyphs are drawn as one quad per character of a
// monospaced face, half the font size wide and the font size high, lines apart by
// fontSize × lineSpacing, wrapped at the rectangle's width unless `horizontalOverflow` is
// Overflow, the block aligned in the rectangle by `alignment`; only glyphs that
// reach into the rectangle get a quad. Writing `text` directly is noticed when the mesh is next
// read or rebuilt. A text longer than kMaxBytes is cut there (at a character's start), with one
// warning per label.
class Text : public ComponentOf<Text, Graphic>, public LayoutSource {
 public:
  static constexpr std::size_t kMaxBytes = 65536;

  std::string text;

  // The text as far as it is shown: at most kMaxBytes, even before a direct write was cut.
  std::string_view shownText() const;

  void setText(std::string value);
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  HorizontalWrapMode horizontalOverflow() const { return wrap_; }
  void setHorizontalOverflow(HorizontalWrapMode m);

  // Characters (code points) per line, lines broken at `columns` characters as well as at
  // line feeds.
  std::vector<std::size_t> lineLengths(std::size_t columns = SIZE_MAX) const;
  // How many characters fit across the rectangle when wrapping; SIZE_MAX when not.
  std::size_t wrapColumns() const;

  float minSize(int) const override { return 0; }
  float preferredSize(int axis) const override;
  float flexibleSize(int) const override { return -1; }

  void onPopulateMesh(VertexHelper& vh) override;

  static void registerType();

 protected:
  bool contentChanged() const override { return text != builtText_; }
  void onRebuilt() override { builtText_ = text; }

 private:
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
  // Cuts `value` to kMaxBytes; warns the first time for this label.
  void cut(std::string& value);

  std::string builtText_;
  bool warnedLong_ = false;
};

}  // namespace engine
