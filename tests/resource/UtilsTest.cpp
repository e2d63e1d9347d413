/*
 * Checks the MD5 helper on texts and on streams, comparing its hex text with fixed digests. A
 * stream is digested from its current position and left at its end, so a second call on it sees no
 * bytes; a closed stream takes the error path instead.
 */
#include <gtest/gtest.h>

#include "resource/MemoryStream.h"
#include "resource/Utils.h"
#include "tests/support/LogCapture.h"

using Core::Resource::MemoryStream;
using Core::Resource::Utils;

namespace {

TEST(Md5Test, KnownDigestsOfTexts) {
  struct Case {
    std::string text, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utils::Md5(c.text), c.digest);
  }
}

TEST(Md5Test, StreamDigestRunsFromThePositionToTheEnd) {
  std::vector<std::uint8_t> bytes(20000);
  // The values repeat every 251 bytes, which does not line up with power-of-two blocks, so
  // repeated or swapped blocks would change the digest.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
  MemoryStream whole(bytes);
  EXPECT_EQ(Utils::Md5(whole), "c968d3e881d1ec95343a421fe3e79a1a");
  EXPECT_EQ(whole.position(), 20000);

  MemoryStream tail({'x', 'x', 'a', 'b', 'c'});
  tail.setPosition(2);
  // Skipping both 'x' bytes leaves "abc", hence the digest listed for that text above.
  EXPECT_EQ(Utils::Md5(tail), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(tail.position(), 5);
  EXPECT_EQ(Utils::Md5(tail), "d41d8cd98f00b204e9800998ecf8427e");  // nothing left
}

TEST(Md5Test, UnreadableStreamAnswersEmptyAndLogs) {
  lhtest::LogCapture log;
  MemoryStream closed({'a'});
  closed.close();
  EXPECT_EQ(Utils::Md5(closed), "");
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
