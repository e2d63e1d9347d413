#include <cairo.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/SystemLanguage.h"
#include "hotupdate/UpdateTexts.h"
#include "snapshot/TextPainter.h"
#include "tests/snapshot/PictureProbe.h"
#include "tests/support/MemoryHighWater.h"

namespace {

using snapshot::Rgba;
using snapshottest::Box;

snapshot::Picture drawLine(snapshot::TextPainter& painter, const std::string& text) {
  snapshot::Picture p(900, 80);
  cairo_t* cr = cairo_create(p.surface());
  snapshot::TextPainter::Style style;
  style.size = 28;
  style.alignment = engine::TextAnchor::MiddleLeft;
  style.color = {0, 0, 0, 1};
  painter.draw(cr, text, {10, 0, 880, 80}, style);
  cairo_destroy(cr);
  cairo_surface_flush(p.surface());
  return p;
}

// Pixels that differ between two pictures inside `box`.
int differing(const snapshot::Picture& a, const snapshot::Picture& b, const Box& box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      n += std::abs(a.pixel(x, y).a - b.pixel(x, y).a) > 8 ? 1 : 0;
  return n;
}

TEST(TextPainterTest, BytesThatAreNotUtf8AreDrawnWithReplacementsAndNoWarning) {
  snapshot::TextPainter painter;
  const std::string good = "Level 12";
  testing::internal::CaptureStderr();
  const auto bad = drawLine(painter, good + "\xff\xfe \xc3");
  const auto plain = drawLine(painter, good);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings, "") << "the library's warning would change the run's log";
  // The valid start is drawn as it would be alone; the bad bytes become replacement marks
  // after it.
  const Box start{0, 0, 100, 80};
  EXPECT_GT(snapshottest::count(bad, start, snapshottest::inked), 50);
  EXPECT_EQ(differing(bad, plain, start), 0);
  EXPECT_GT(snapshottest::count(bad, {150, 0, 900, 80}, snapshottest::inked), 0);
}

TEST(TextPainterTest, SizesAndBoxesBeyondAnyPictureDrawWithoutWarnings) {
  snapshot::TextPainter painter;
  for (const float size : {1e7f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), -5.0f}) {
    snapshot::Picture p(300, 200);
    cairo_t* cr = cairo_create(p.surface());
    snapshot::TextPainter::Style style;
    style.size = size;
    testing::internal::CaptureStderr();
    painter.draw(cr, "Hi", {0, 0, 300, 200}, style);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << size;
    cairo_destroy(cr);
  }
  // Boxes a script put at NaN, infinity or a width beyond any picture.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const snapshot::PixelBox box : {snapshot::PixelBox{nan, 0, 100, 50},
                                       {0, 0, nan, 50},
                                       {0, inf, 100, 50},
                                       {0, 0, 1e30, 50},
                                       {-1e30, 0, 1e30, 50}}) {
    snapshot::Picture p(300, 200);
    cairo_t* cr = cairo_create(p.surface());
    snapshot::TextPainter::Style style;
    testing::internal::CaptureStderr();
    painter.draw(cr, "Hi", box, style);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << box.x << " " << box.width;
    cairo_destroy(cr);
  }
}

TEST(TextPainterTest, TextBeyondWhatThePictureShowsIsNotLaidOut) {
  // Megabytes in one label: the picture shows the same as with the first screenful or so, and
  // the painter does not take the memory a layout of all of it would (about 100 MB a MB).
  std::string words;
  while (words.size() < (std::size_t(8) << 20)) words += "word ";
  const auto draw = [](snapshot::TextPainter& painter, const std::string& text) {
    snapshot::Picture p(600, 300);
    cairo_t* cr = cairo_create(p.surface());
    snapshot::TextPainter::Style style;
    style.size = 20;
    style.color = {0, 0, 0, 1};
    painter.draw(cr, text, {0, 0, 600, 300}, style);
    cairo_destroy(cr);
    cairo_surface_flush(p.surface());
    return p;
  };
  snapshot::TextPainter painter;
  const auto screenful = draw(painter, words.substr(0, 20000));
  lhtest::MemoryHighWater peak;
  const auto all = draw(painter, words);
  EXPECT_LE(peak.growthBytes(), std::int64_t(64) << 20);
  EXPECT_GT(snapshottest::count(all, snapshottest::whole(all), snapshottest::inked), 1000);
  EXPECT_EQ(differing(all, screenful, snapshottest::whole(all)), 0);
}

TEST(TextPainterTest, ArabicLineStartsAtItsRightEnd) {
  // Without its first word, an Arabic line drawn from the left must be the left part of the
  // whole line unchanged: the first word was drawn at the right end. Both the update screen's
  // stored form (shaped, display order: the first word is written last) and plain Arabic in
  // reading order (shaped and ordered by the painter) must come out that way.
  struct Case {
    const char* what;
    std::string whole, withoutFirstWord;
  };
  const std::string stored(HotUpdate::UpdateTexts::texts(8, engine::SystemLanguage::Arabic)[0]);
  const std::size_t lastSpace = stored.rfind(' ');
  const std::vector<Case> cases{
      {"stored display order", stored, stored.substr(0, lastSpace)},
      {"reading order", "استراحة قصيرة للصيانة", "قصيرة للصيانة"},
  };
  snapshot::TextPainter painter;
  for (const auto& c : cases) {
    EXPECT_EQ(snapshot::TextPainter::isPreShaped(c.whole), c.what == cases[0].what) << c.what;
    const auto whole = drawLine(painter, c.whole);
    const auto part = drawLine(painter, c.withoutFirstWord);
    const Box wholeInk = snapshottest::bounds(whole, snapshottest::inked);
    const Box partInk = snapshottest::bounds(part, snapshottest::inked);
    ASSERT_FALSE(partInk.empty()) << c.what;
    EXPECT_NEAR(wholeInk.x0, partInk.x0, 1) << c.what;
    EXPECT_GT(wholeInk.x1, partInk.x1 + 20) << c.what << ": the first word is not at the right";
    const Box shared{partInk.x0, 0, partInk.x1 - 2, whole.height()};
    EXPECT_LT(differing(whole, part, shared), 20) << c.what << ": the rest moved";
  }
}

TEST(TextPainterTest, FontsCoverEveryCharacterOfTheUpdateScreenTexts) {
  snapshot::TextPainter painter;
  for (std::int32_t index = 1; index <= 20; ++index)
    for (std::string_view text :
         HotUpdate::UpdateTexts::texts(index, engine::SystemLanguage::English))
      EXPECT_EQ(painter.unknownGlyphs(std::string(text)), 0)
          << "language " << index << ": " << text;
  // The check can fail: a private-use character has no face.
  EXPECT_GT(painter.unknownGlyphs("\xEE\x80\x80"), 0);
}

// Wrapped, a long text stays inside its box's width on several lines; overflowing, it is one
// line running past the box, placed by its alignment (centred: past both edges).
TEST(TextPainterTest, LongTextWrapsInsideTheBoxWidthUnlessItOverflows) {
  snapshot::TextPainter painter;
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrap" : "overflow");
    snapshot::Picture p(900, 300);
    cairo_t* cr = cairo_create(p.surface());
    snapshot::TextPainter::Style style;
    style.size = 20;
    style.color = {1, 1, 1, 1};
    style.wrap = wrap;
    style.alignment = engine::TextAnchor::UpperCenter;
    painter.draw(cr, "Bitte aktualisiere den Spiel-Client auf die neueste Version.",
                 {350, 20, 200, 260}, style);
    cairo_destroy(cr);
    cairo_surface_flush(p.surface());
    const Box ink = snapshottest::bounds(p, snapshottest::inked);
    if (wrap) {
      EXPECT_GE(ink.x0, 350);
      EXPECT_LE(ink.x1, 550);
      EXPECT_GT(ink.y1 - ink.y0, 3 * 20) << "expected several lines";
    } else {
      EXPECT_LT(ink.x0, 350);
      EXPECT_GT(ink.x1, 550);
      EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 450, 20);
      EXPECT_LT(ink.y1 - ink.y0, 2 * 20) << "expected one line";
    }
  }
}

}  // namespace
