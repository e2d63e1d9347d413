#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace snapshot {

// Writes a parse already made by the caller (literal bytes and back-references) as raw deflate
// data: blocks of at most kBlockTokens tokens, each with Huffman codes built from its own
// counts. The caller finds the matches, which is what makes it fast for pictures: it knows
// where runs and repeated rows are and needs no general search.
class DeflateWriter {
 public:
  static constexpr std::size_t kBlockTokens = 1 << 16;
  static constexpr unsigned kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32768;

  // Appends to `out`.
  explicit DeflateWriter(std::vector<unsigned char>& out);

  void literal(unsigned char byte) {
    if (count_ == kBlockTokens) writeBlock(false);
    tokens_[count_++] = byte;
    ++litCounts_[byte];
  }
  // Four literals: a pixel's bytes in memory order.
  void literals(std::uint32_t bytes) {
    if (count_ + 4 > kBlockTokens) writeBlock(false);
    for (int i = 0; i < 4; ++i, bytes >>= 8) {
      tokens_[count_++] = bytes & 0xFF;
      ++litCounts_[bytes & 0xFF];
    }
  }
  // `length` in kMinMatch..kMaxMatch, `distance` in 1..kMaxDistance and within the data so far.
  void match(unsigned length, unsigned distance);
  // Ends the data written so far. The last part of a stream closes it; any other part ends on
  // a byte boundary (an empty stored block), so the next part's bytes can be appended to it.
  void finish(bool last);

 private:
  void writeBlock(bool last);
  void alignToByte();

  std::vector<unsigned char>& out_;
  // Bits not yet whole bytes, between blocks.
  std::uint64_t bits_ = 0;
  unsigned bitCount_ = 0;
  // A literal is its byte; a match is 1 << 31 | (length - 3) << 16 | (distance - 1).
  std::unique_ptr<std::uint32_t[]> tokens_;
  std::size_t count_ = 0;
  std::array<std::uint32_t, 286> litCounts_{};
  std::array<std::uint32_t, 30> distCounts_{};
};

}  // namespace snapshot
