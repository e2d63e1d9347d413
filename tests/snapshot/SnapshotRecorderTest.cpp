/*
 * Checks frame schedules by themselves, then a recorder that turns scheduled frames of a live UI
 * into numbered PNG files. The recorder tests share one order: build the canvas, start(), run
 * frames through the fixture, stop(), and then read written(), failure() and the directory. Frames
 * are not handed to the recorder; running them after start() is enough.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Image.h"
#include "snapshot/ImageDecoder.h"
#include "snapshot/SnapshotRecorder.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SnapshotScheduleTest, EveryNAndListsOfFrames) {
  const auto every = snapshot::SnapshotSchedule::every(30);
  // Frame 0 is not due, although it is a multiple of 30. The first pair fixes the element type
  // that the braced ones convert to.
  for (auto [frame, due] : {std::pair{0LL, false}, {1, false}, {29, false}, {30, true}, {60, true}})
    EXPECT_EQ(every.due(frame), due) << frame;
  EXPECT_FALSE(every.lastFrame());

  std::string error;
  // Out of order on purpose: 12 must still be due, and lastFrame() must give the highest number,
  // 40, rather than the last one written.
  const auto list = snapshot::SnapshotSchedule::parseList("5,40,12", &error);
  ASSERT_TRUE(list) << error;
  for (auto [frame, due] : {std::pair{5LL, true}, {12, true}, {40, true}, {6, false}, {30, false}})
    EXPECT_EQ(list->due(frame), due) << frame;
  EXPECT_EQ(list->lastFrame(), 40);

  for (const char* bad : {"", "5,,6", "0", "-3", "4,x", "1.5", "7,"}) {
    EXPECT_FALSE(snapshot::SnapshotSchedule::parseList(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

class SnapshotRecorderTest : public uitest::UiTest {};

TEST_F(SnapshotRecorderTest, WritesTheScheduledFramesAsTheyWereThen) {
  lhtest::TempDir dir;
  auto root = canvas();
  auto go = rect("Box", *root, {.size = {100, 100}});
  auto image = go->addComponent<engine::Image>();
  image->setColor({1, 0, 0, 1});
  snapshot::SnapshotRecorder recorder((dir.path() / "shots").string(),
                                      *snapshot::SnapshotSchedule::parseList("2,4", nullptr));
  std::string error;
  ASSERT_TRUE(recorder.start(&error)) << error;
  for (int i = 1; i <= 5; ++i) {
    // Changed before the third frame() call, so picture 2 must be red and picture 4 blue; pictures
    // rendered late from the current UI would both be blue.
    if (i == 3) image->setColor({0, 0, 1, 1});  // the UI changes between the two pictures
    frame();
  }
  recorder.stop();
  frame();
  EXPECT_EQ(recorder.written(), 2);
  EXPECT_FALSE(recorder.failure());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path() / "shots"))
    names.push_back(e.path().filename().string());
  // directory_iterator gives no particular order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame-000002.png", "frame-000004.png"}));
  const auto read = [&](const char* name) {
    return snapshot::ImageDecoder::decode(lhtest::readFile(dir.path() / "shots" / name), nullptr);
  };
  auto second = read("frame-000002.png"), fourth = read("frame-000004.png");
  ASSERT_TRUE(second && fourth);
  EXPECT_EQ(second->pixel(667, 375), (snapshot::Rgba{255, 0, 0, 255}));
  EXPECT_EQ(fourth->pixel(667, 375), (snapshot::Rgba{0, 0, 255, 255}));
}

TEST_F(SnapshotRecorderTest, AFailedWriteStopsTheRecordingWithAReason) {
  lhtest::TempDir dir;
  canvas();
  snapshot::SnapshotRecorder recorder(dir.path().string(),
                                      *snapshot::SnapshotSchedule::parseList("1", nullptr));
  std::string error;
  ASSERT_TRUE(recorder.start(&error));
  // The picture's name is taken by a directory: the write fails.
  std::filesystem::create_directory(dir.path() / snapshot::SnapshotRecorder::fileName(1));
  // Frame 1 is due and meets the directory; frame 2 is not in the list.
  frame();
  frame();
  recorder.stop();
  EXPECT_EQ(recorder.written(), 0);
  ASSERT_TRUE(recorder.failure());
  EXPECT_NE(recorder.failure()->find("frame-000001.png"), std::string::npos);

  lhtest::writeFile(dir.path() / "plain", "x");
  // Here a plain file stands where the output directory should be, so start() itself must fail,
  // before a frame is run.
  snapshot::SnapshotRecorder blocked((dir.path() / "plain").string(),
                                     snapshot::SnapshotSchedule::every(1));
  EXPECT_FALSE(blocked.start(&error));
}

}  // namespace
