// Input files a run is handed: hostile ones are refused with a reason and never hold up the
// start, take memory beyond their size or put a non-number into a position.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/FileText.h"
#include "engine/input/InputFile.h"
#include "tests/support/TempDir.h"

namespace {

using engine::InputEvent;
using engine::InputFile;

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

TEST(InputFileHostileTest, DirectoriesAndPipesWithoutAWriterAreRefusedAtOnce) {
  lhtest::TempDir dir;
  const std::string fifo = dir.root() + "events.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, reason;
  };
  for (const Case& c :
       {Case{dir.path().string(), " is a directory"}, Case{fifo, " is a pipe with no writer"},
        Case{dir.root() + "missing.jsonl", "No such file"}}) {
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(InputFile::load(c.path, events, &error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A device that ends at once is an empty script.
  std::vector<InputEvent> events;
  std::string error;
  EXPECT_TRUE(InputFile::load("/dev/null", events, &error)) << error;
  EXPECT_TRUE(events.empty());
}

TEST(InputFileHostileTest, APipeIsReadWhileItsWriterWritesAndNoLonger) {
  lhtest::TempDir dir;
  const std::string fifo = dir.root() + "events.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader of our own keeps the pipe (and what was written) alive between the writers.
  Fd keep{::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)};
  ASSERT_GE(keep.fd, 0);
  {
    Fd writer{::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)};
    ASSERT_GE(writer.fd, 0);
    const std::string line = R"({"frame": 2, "kind": "tap", "position": [1, 2]})"
                             "\n";
    ASSERT_EQ(::write(writer.fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(InputFile::load(fifo, events, &error)) << error;
  EXPECT_EQ(events.size(), 2u);

  // A writer that never ends its text is given up on.
  Fd writer{::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)};
  ASSERT_GE(writer.fd, 0);
  ASSERT_EQ(::write(writer.fd, "#", 1), 1);
  EXPECT_FALSE(engine::FileText::read(fifo, 1024, &error, std::chrono::milliseconds(100)));
  EXPECT_EQ(error, fifo + ": no end of data within 100 ms");
}

TEST(InputFileHostileTest, SizeAndNestingAreBounded) {
  lhtest::TempDir dir;
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases = {
      // 16 MiB of "[" in one line: stopped at the nesting limit, not built.
      {"brackets.jsonl", std::string(InputFile::kMaxBytes, '['),
       "line 1: nested deeper than 256 levels"},
      {"big.jsonl", std::string(InputFile::kMaxBytes + 1, '\n'), "larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    dir.write(c.name, c.text);
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(InputFile::load(dir.root() + c.name, events, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(InputFileHostileTest, PositionsAndValuesAreFiniteAndInRange) {
  struct Case {
    std::string line;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {R"({"frame": 1, "kind": "touchMove", "position": [1e308, 0]})", false},
      {R"({"frame": 1, "kind": "touchMove", "position": [0, -1e400]})", false},
      {R"({"frame": 1, "kind": "tap", "position": [2000000, 5]})", false},
      {R"({"frame": 1, "kind": "tap", "position": [-1000000, 1000000]})", true},
      {R"({"frame": 1, "kind": "mouseMove", "position": [1e39, 0]})", false},
      {R"({"frame": 1, "kind": "scroll", "delta": [0, 1e308]})", false},
      {R"({"frame": 1, "kind": "axis", "name": "Horizontal", "value": 1e300})", false},
      {R"({"time": 1e400, "kind": "tap", "position": [1, 1]})", false},
      {R"({"frame": 18446744073709551615, "kind": "tap", "position": [1, 1]})", false},
      {R"({"frame": 9223372036854775807, "kind": "tap", "position": [1, 1]})", true},
  };
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_EQ(InputFile::parse(c.line, events, &error), c.accepted) << c.line << " -> " << error;
    if (!c.accepted) {
      EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
  }
}

}  // namespace
