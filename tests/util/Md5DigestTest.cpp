#include <gtest/gtest.h>

#include <string>

#include "util/Md5Digest.h"

namespace {

using Core::Util::Md5Digest;

// A digest fed in pieces of every size gives the one-call digest, in either case, and starts
// over once read, so one object can digest file after file.
TEST(Md5Digest, PiecesGiveTheWholeDigestAndReadingStartsOver) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char>((i * 37) % 256);
  const std::string whole = Md5Digest::of(text);
  ASSERT_EQ(whole.size(), 32u);
  for (std::size_t piece : {1u, 7u, 64u, 65u, 999u}) {
    SCOPED_TRACE(piece);
    Md5Digest md5;
    for (std::size_t at = 0; at < text.size(); at += piece) md5.update(text.substr(at, piece));
    EXPECT_EQ(md5.hex(), whole);
    md5.update("abc");
    EXPECT_EQ(md5.hex(Md5Digest::Digits::Upper), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(md5.hex(), "d41d8cd98f00b204e9800998ecf8427e");  // nothing given since
  }
  EXPECT_EQ(Md5Digest::of("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

}  // namespace
