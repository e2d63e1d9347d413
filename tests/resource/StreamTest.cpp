/*
 * Checks two byte streams by small write, seek and read sequences whose counts, positions and
 * lengths can be worked out by hand. The memory cases build a stream from bytes and inspect its
 * buffer directly. The file cases share one path in a temporary directory, and their order
 * matters: the four bytes written first are read back, then extended to six, then dropped.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <system_error>

#include "resource/FileStream.h"
#include "resource/MemoryStream.h"
#include "tests/support/TempDir.h"

using Core::Resource::FileStream;
using Core::Resource::MemoryStream;

namespace {

TEST(MemoryStreamTest, ReadsDeliverWhatIsLeftAndWritesGrowTheBuffer) {
  MemoryStream stream({1, 2, 3});
  std::array<std::uint8_t, 2> two{};
  EXPECT_EQ(stream.read(two), 2u);
  // Three bytes against room for two: the reads return 2, then 1, then 0, so a short count is no
  // error and 0 marks the end.
  EXPECT_EQ(stream.read(two), 1u);
  EXPECT_EQ(two[0], 3);
  EXPECT_EQ(stream.read(two), 0u);
  EXPECT_EQ(stream.position(), 3);

  // A write after a seek past the end leaves zeros in the gap.
  stream.setPosition(5);
  const std::uint8_t nine = 9;
  stream.write({&nine, 1});
  EXPECT_EQ(stream.buffer(), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 9}));
  EXPECT_EQ(stream.length(), 6);
  EXPECT_THROW(stream.setPosition(-1), std::out_of_range);
}

TEST(MemoryStreamTest, ReadOnlyAndClosedStreams) {
  MemoryStream fixed({1}, false);
  EXPECT_TRUE(fixed.canRead());
  EXPECT_FALSE(fixed.canWrite());
  const std::uint8_t b = 0;
  EXPECT_THROW(fixed.write({&b, 1}), std::system_error);

  MemoryStream open;
  open.close();
  EXPECT_FALSE(open.canRead());
  EXPECT_FALSE(open.canWrite());
}

TEST(FileStreamTest, ModesDecideWhatCanBeDone) {
  lhtest::TempDir tmp;
  const std::string path = tmp.root() + "f.bin";
  // Read mode does not create the file, so this must run before the first writer.
  EXPECT_THROW(FileStream(path, FileStream::Mode::Read), std::system_error);        // missing
  EXPECT_THROW(FileStream(tmp.root(), FileStream::Mode::Read), std::system_error);  // a dir

  const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
  {
    FileStream out(path, FileStream::Mode::Write);
    EXPECT_FALSE(out.canRead());
    EXPECT_TRUE(out.canWrite());
    out.write(bytes);
    EXPECT_EQ(out.position(), 4);
    EXPECT_EQ(out.length(), 4);
  }
  {
    FileStream in(path, FileStream::Mode::Read);
    EXPECT_TRUE(in.canRead());
    EXPECT_FALSE(in.canWrite());
    std::array<std::uint8_t, 8> got{};
    EXPECT_EQ(in.read(got), 4u);
    EXPECT_EQ(got[3], 4);
    EXPECT_EQ(in.read(got), 0u);
    in.close();
    EXPECT_FALSE(in.canRead());
  }
  {
    FileStream both(path, FileStream::Mode::ReadWrite);  // keeps the content
    EXPECT_EQ(both.length(), 4);
    both.setPosition(2);
    both.write(bytes);
    // Four bytes written at position 2 cover 2 to 5: two replace old bytes and two extend the
    // length from 4 to 6.
    EXPECT_EQ(both.length(), 6);
  }
  { FileStream empty(path, FileStream::Mode::Write); }  // empties the file
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

}  // namespace
