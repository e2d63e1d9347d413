/*
 * Lays text out on a fixed grid, each character half the font size wide, and builds quads for the
 * visible glyphs. wrapColumns() turns the rectangle's width into a column limit and lineLengths()
 * breaks the text by it; the preferred height and the mesh both build on that, so measured and
 * drawn lines agree. Setters skip unchanged values and mark dirty what a change affects. Text is
 * read as UTF-8 bytes, and continuation bytes do not count as characters.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

namespace engine {

namespace {

bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string_view Text::shownText() const { return std::string_view(text).substr(0, kMaxBytes); }

void Text::cut(std::string& value) {
  if (value.size() <= kMaxBytes) return;
  if (!warnedLong_) {
    warnedLong_ = true;
    Log::warning("Text: a text of " + std::to_string(value.size()) + " bytes is cut to " +
                 std::to_string(kMaxBytes) + " bytes");
  }
  // value[end] is in range because the size exceeds kMaxBytes here. A three-byte character
  // starting at 65535 has a continuation byte at 65536, so end steps back once and 65535 bytes
  // stay.
  std::size_t end = kMaxBytes;
  // The first byte dropped must start a character, or that character is dropped whole.
  while (end > 0 && isContinuationByte(static_cast<unsigned char>(value[end]))) --end;
  value.resize(end);
  value.shrink_to_fit();
}

void Text::setText(std::string value) {
  // Cut before comparing, so that setting the same overlong text again equals the stored one and
  // dirties nothing.
  cut(value);
  if (value == text) return;
  text = std::move(value);
  setAllDirty();
}

void Text::setFontSize(int size) {
  if (size < 1 || size == fontSize_) return;
  fontSize_ = size;
  setAllDirty();
}

void Text::setAlignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  // Alignment moves the glyphs but not the preferred size, so dirtying the vertices is enough.
  setVerticesDirty();
}

void Text::setLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  setAllDirty();
}

const char* wrapModeName(HorizontalWrapMode m) {
  return m == HorizontalWrapMode::Wrap ? "Wrap" : "Overflow";
}

std::optional<HorizontalWrapMode> wrapModeFromName(std::string_view name) {
  if (name == "Wrap") return HorizontalWrapMode::Wrap;
  if (name == "Overflow") return HorizontalWrapMode::Overflow;
  return std::nullopt;
}

std::vector<std::size_t> Text::lineLengths(std::size_t columns) const {
  std::vector<std::size_t> lines{0};
  for (char ch : shownText()) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      lines.push_back(0);
    } else if (!isContinuationByte(c)) {
      // Breaks only when one more character arrives, so a full line followed by a line feed leaves
      // no empty line between. With 2 columns, "abcde" gives 2, 2, 1.
      if (lines.back() == columns) lines.push_back(0);
      ++lines.back();
    }
  }
  return lines;
}

std::size_t Text::wrapColumns() const {
  RectTransform* rt = wrap_ == HorizontalWrapMode::Wrap ? rectTransform() : nullptr;
  const float advance = static_cast<float>(fontSize_) * 0.5f;
  if (!rt || !(advance > 0) || !(rt->rect().width > 0)) return SIZE_MAX;
  const float fit = std::floor(rt->rect().width / advance);
  // Font size 14 gives an advance of 7, so a width of 100 fits 14 columns. The minimum of 1 leaves
  // room for a character on each line, and the cap keeps the cast from float in range.
  return fit < 1 ? 1 : fit >= float(kMaxBytes) ? kMaxBytes : static_cast<std::size_t>(fit);
}

void Text::setHorizontalOverflow(HorizontalWrapMode m) {
  if (m == wrap_) return;
  wrap_ = m;
  setAllDirty();
}

float Text::preferredSize(int axis) const {
  // The width ignores wrapping, while the height depends on the rectangle's current width when
  // wrapping is on, so the width has to be settled before the height is asked for.
  if (axis == 0) {
    const auto lines = lineLengths();
    const std::size_t longest = *std::max_element(lines.begin(), lines.end());
    return static_cast<float>(longest) * static_cast<float>(fontSize_) * 0.5f;
  }
  // lineLengths() reports one line even for an empty text, which would give it a line's height.
  if (text.empty()) return 0;
  const auto lines = lineLengths(wrapColumns());
  return static_cast<float>(lines.size()) * static_cast<float>(fontSize_) * lineSpacing_;
}

void Text::onPopulateMesh(VertexHelper& vh) {
  vh.clear();
  cut(text);  // a direct write
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect& r = rt->rect();
  const float advance = static_cast<float>(fontSize_) * 0.5f;
  const float lineHeight = static_cast<float>(fontSize_) * lineSpacing_;
  const std::size_t columns = wrapColumns();
  // The loop below must break lines exactly as lineLengths() does, because `line` indexes this
  // vector.
  const auto lines = lineLengths(columns);
  const float blockHeight = preferredSize(1);
  const int a = static_cast<int>(alignment_);
  const float column = (a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float row = (a / 3) * 0.5f;     // 0 upper, 0.5 middle, 1 lower
  // For a rectangle from -50 to 50, a block 28 high and row 0.5, the top is 50 - 72 * 0.5 = 14,
  // leaving equal room above and below.
  const float top = r.y + r.height - (r.height - blockHeight) * row;
  const Color32 c = Color32::from(color_);
  const float right = r.x + r.width;
  std::size_t line = 0, indexInLine = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      ++line;
      indexInLine = 0;
      continue;
    }
    if (isContinuationByte(ch)) continue;
    if (indexInLine == columns) {
      ++line;
      indexInLine = 0;
    }
    const float lineWidth = static_cast<float>(lines[line]) * advance;
    const float x0 =
        r.x + (r.width - lineWidth) * column + static_cast<float>(indexInLine) * advance;
    const float y1 = top - static_cast<float>(line) * lineHeight;
    const float y0 = y1 - static_cast<float>(fontSize_);
    ++indexInLine;
    // Blanks take up a column, counted just above, but need no quad.
    if (ch == ' ' || ch == '\t') continue;
    // Only what reaches into the rectangle: a long text in a small label stays a small mesh.
    if (!(x0 < right && x0 + advance > r.x && y0 < r.y + r.height && y1 > r.y)) continue;
    // Indices start from the vertices already added; the two triangles share the diagonal from
    // bottom-left to top-right.
    const int start = vh.currentVertCount();
    vh.addVert({x0, y0, 0}, c, {0, 0});
    vh.addVert({x0, y1, 0}, c, {0, 1});
    vh.addVert({x0 + advance, y1, 0}, c, {1, 1});
    vh.addVert({x0 + advance, y0, 0}, c, {1, 0});
    vh.addTriangle(start, start + 1, start + 2);
    vh.addTriangle(start + 2, start + 3, start);
  }
}

void Text::registerType() {
  auto b = ComponentRegistry::instance().add<Text>();
  b.setter<std::string>("text", [](Text& t, std::string v) { t.setText(std::move(v)); });
  addGraphicFields(b);
  b.setter<int>("fontSize", [](Text& t, int v) { t.setFontSize(v); });
  // "Wrap" or "Overflow", or its number 0 or 1.
  b.custom("horizontalOverflow",
           [](Component& c, const nlohmann::json& j, const ReferenceResolver&) {
             // Stays empty for any other value, and the label then keeps its mode. The range is
             // tested as long long because narrowing to int first could turn 4294967297 into 1.
             std::optional<HorizontalWrapMode> m;
             if (j.is_string())
               m = wrapModeFromName(j.get_ref<const std::string&>());
             else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
               m = static_cast<HorizontalWrapMode>(j.get<int>());
             if (!m) return false;
             static_cast<Text&>(c).setHorizontalOverflow(*m);
             return true;
           });
  // "MiddleCenter", or its number 0..8.
  b.custom("alignment", [](Component& c, const nlohmann::json& j, const ReferenceResolver&) {
    std::optional<TextAnchor> a;
    if (j.is_string())
      a = textAnchorFromName(j.get_ref<const std::string&>());
    else if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 8)
      a = static_cast<TextAnchor>(j.get<int>());
    if (!a) return false;
    static_cast<Text&>(c).setAlignment(*a);
    return true;
  });
  b.describe("alignment",
             "\"UpperLeft\" | \"UpperCenter\" | \"UpperRight\" | \"MiddleLeft\" | "
             "\"MiddleCenter\" | \"MiddleRight\" | \"LowerLeft\" | \"LowerCenter\" | "
             "\"LowerRight\" | 0..8");
  b.describe("horizontalOverflow", "\"Wrap\" | \"Overflow\" | 0..1");
  b.setter<float>("lineSpacing", [](Text& t, float v) { t.setLineSpacing(v); });
}

}  // namespace engine
