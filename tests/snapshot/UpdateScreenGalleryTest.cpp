/*
 * Draws the update screen for each language and stage and probes the pixels, since a picture can
 * come out without its text and still look like a success. draw() returns the picture and fills a
 * Shot with the status text and its box, which tells the tests where to look. The last test runs
 * the same gallery through writeAll() and checks the files and the index page against the returned
 * shots.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "snapshot/UpdateScreenGallery.h"
#include "tests/snapshot/PictureProbe.h"
#include "tests/support/TempDir.h"

namespace {

using snapshot::Rgba;
using Gallery = snapshot::UpdateScreenGallery;

// The far edges are summed before truncation: x 10.6 with width 5.6 ends at 16, where truncating
// each part first would give 15.
snapshottest::Box boxOf(const snapshot::PixelBox& b) {
  return {int(b.x), int(b.y), int(b.x + b.width), int(b.y + b.height)};
}

// The update screen's background colour, read where nothing else is drawn.
bool differsFrom(const Rgba& c, const Rgba& background) {
  // Sums the three channel differences and ignores alpha: a grey 20 away in each channel gives 60
  // and does not count, 21 away gives 63 and does.
  return std::abs(c.r - background.r) + std::abs(c.g - background.g) +
             std::abs(c.b - background.b) >
         60;
}

class UpdateScreenGalleryTest : public ::testing::Test {
 protected:
  // Clears the engine state that drawing leaves behind, so the next test starts fresh. TearDown()
  // runs before the fixture's members are destroyed, so gallery still exists here.
  void TearDown() override { engine::Engine::reset(); }
  Gallery gallery{{{"systemLanguage", "German"}, {"appVersion", "2.1.0"}}};
};

TEST_F(UpdateScreenGalleryTest, EveryLanguageAndStageHasInkInItsStatusLine) {
  for (int language = 0; language < Gallery::kLanguageCount; ++language) {
    for (Gallery::Stage stage : Gallery::kStages) {
      Gallery::Shot shot;
      const auto p = gallery.draw(language, stage, &shot);
      const std::string what =
          std::string(Gallery::languageName(language)) + ", " + Gallery::stageName(stage);
      ASSERT_EQ(p.width(), 1334) << what;
      ASSERT_FALSE(shot.statusLine.empty()) << what;
      // Taken from each picture's own corner, so the ink check does not depend on a fixed
      // background colour.
      const Rgba background = p.pixel(5, 5);
      EXPECT_EQ(background.a, 255) << what;
      const auto box = boxOf(shot.statusBox);
      ASSERT_FALSE(box.empty()) << what;
      EXPECT_GT(
          snapshottest::count(p, box, [&](const Rgba& c) { return differsFrom(c, background); }),
          40)
          << what << ": " << shot.statusLine;
    }
  }
}

TEST_F(UpdateScreenGalleryTest, StagesShowTheirOwnTextsBarAndDialog) {
  Gallery::Shot checking, downloading, dialog;
  // Index 1 must give English although the settings say German.
  const auto pc = gallery.draw(1, Gallery::Stage::Checking, &checking);
  const auto pd = gallery.draw(1, Gallery::Stage::Downloading, &downloading);
  const auto pa = gallery.draw(1, Gallery::Stage::Dialog, &dialog);
  EXPECT_EQ(checking.statusLine, "Checking game version");
  EXPECT_EQ(downloading.statusLine, "Updating...6.00M／12.00M (20/40)");
  EXPECT_EQ(dialog.statusLine, "Please check your internet connection.");
  // Index 0 follows the system language of the settings.
  Gallery::Shot system;
  gallery.draw(0, Gallery::Stage::Checking, &system);
  EXPECT_EQ(system.statusLine, "Spielversion wird überprüft");

  // The bar, 900 wide at the bottom centre, is filled to its middle while downloading.
  const int barRow = 750 - 64 - 14, left = 667 - 450;
  const Rgba fill = pd.pixel(left + 100, barRow);
  EXPECT_GT(fill.g, 150);
  // The bar runs from x 217 to 1117 with its middle at 667, as 6 of 12 MB is half. So 417 is
  // filled and 1017 is not, while 617, compared next, is still on the filled side.
  EXPECT_NE(pd.pixel(left + 200, barRow), pd.pixel(left + 800, barRow)) << "bar not half full";
  EXPECT_EQ(pd.pixel(left + 200, barRow), pd.pixel(left + 400, barRow));
  EXPECT_EQ(pc.pixel(left + 100, barRow), pc.pixel(5, 5)) << "no bar while checking";
  // The dialog's panel covers the middle of the screen only in the dialog stage.
  EXPECT_GT(pa.pixel(667, 300).r, 200);
  EXPECT_EQ(pc.pixel(667, 300), pc.pixel(5, 5));
}

TEST_F(UpdateScreenGalleryTest, WritesEveryPictureAndAnIndexShowingThem) {
  lhtest::TempDir dir;
  std::vector<Gallery::Shot> shots;
  std::string error;
  ASSERT_TRUE(gallery.writeAll(dir.path().string(), &shots, &error)) << error;
  // One shot per language and stage; the 3 must follow the number of stages.
  ASSERT_EQ(shots.size(), std::size_t(Gallery::kLanguageCount * 3));
  std::ifstream in(dir.path() / "index.html");
  std::stringstream html;
  html << in.rdbuf();
  for (const auto& s : shots) {
    EXPECT_GT(std::filesystem::file_size(dir.path() / s.file), 1000u) << s.file;
    EXPECT_NE(html.str().find("src=\"" + s.file + "\""), std::string::npos) << s.file;
  }
  EXPECT_NE(html.str().find("Arabic"), std::string::npos);
  // An output path that is a file cannot hold the pictures.
  std::ofstream(dir.path() / "file") << "x";
  // The temporary stream above closes at the end of its statement, so the file is there by now.
  EXPECT_FALSE(gallery.writeAll((dir.path() / "file").string(), nullptr, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
