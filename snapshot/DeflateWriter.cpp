#include "snapshot/DeflateWriter.h"

#include <algorithm>
#include <bit>

namespace snapshot {

namespace {

constexpr unsigned kEndOfBlock = 256;

struct Code {
  std::uint8_t symbol = 0;  // length symbols less 257, distance symbols as they are
  std::uint8_t extraBits = 0;
  std::uint16_t base = 0;
};

// Length symbols by length less 3.
struct LengthCodes {
  std::array<Code, 256> byLength{};
  LengthCodes() {
    static constexpr std::uint16_t kBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::uint8_t kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (unsigned s = 0; s < 29; ++s)  // 258 is also in 284's range; 285 comes last and wins
      for (unsigned v = kBase[s]; v < kBase[s] + (1u << kExtra[s]) && v <= 258; ++v)
        byLength[v - 3] = {std::uint8_t(s), kExtra[s], kBase[s]};
  }
};
const LengthCodes kLengths;

// Distance symbol of `distance - 1`: two symbols per power of two above 4.
Code distanceCode(unsigned d) {
  if (d < 4) return {std::uint8_t(d), 0, std::uint16_t(d)};
  const unsigned n = 31 - unsigned(std::countl_zero(d));  // d in [2^n, 2^(n+1))
  const unsigned half = (d >> (n - 1)) & 1;
  return {std::uint8_t(2 * n + half), std::uint8_t(n - 1), std::uint16_t((2 | half) << (n - 1))};
}

// Huffman code lengths of at most `limit` bits for `counts`, a complete code of at least two
// symbols (inflaters refuse incomplete ones). When the tree is too deep the counts are
// flattened and the tree built again; equal counts give a balanced tree, so this ends.
void codeLengths(const std::uint32_t* counts, unsigned n, unsigned limit, std::uint8_t* lengths) {
  std::fill(lengths, lengths + n, 0);
  std::vector<std::uint32_t> weight(counts, counts + n);
  unsigned used = 0;
  for (unsigned i = 0; i < n; ++i) used += weight[i] ? 1 : 0;
  for (unsigned i = 0; used < 2 && i < n; ++i)
    if (!weight[i]) {
      weight[i] = 1;
      ++used;
    }
  struct Node {
    std::uint64_t weight;
    int parent;
  };
  std::vector<unsigned> leaves;
  std::vector<Node> nodes;
  for (;;) {
    leaves.clear();
    for (unsigned i = 0; i < n; ++i)
      if (weight[i]) leaves.push_back(i);
    std::stable_sort(leaves.begin(), leaves.end(),
                     [&](unsigned a, unsigned b) { return weight[a] < weight[b]; });
    // Two queues: the sorted leaves, and the joined nodes, which come out in weight order.
    nodes.assign(leaves.size(), {});
    for (std::size_t i = 0; i < leaves.size(); ++i) nodes[i] = {weight[leaves[i]], -1};
    std::size_t leaf = 0, joined = leaves.size();
    const auto take = [&]() -> std::size_t {
      if (leaf < leaves.size() &&
          (joined >= nodes.size() || nodes[leaf].weight <= nodes[joined].weight))
        return leaf++;
      return joined++;
    };
    for (std::size_t k = 1; k < leaves.size(); ++k) {
      const std::size_t a = take(), b = take();
      nodes.push_back({nodes[a].weight + nodes[b].weight, -1});
      nodes[a].parent = nodes[b].parent = int(nodes.size() - 1);
    }
    // Depths from the root down: parents always come after their children.
    std::vector<unsigned> depth(nodes.size(), 0);
    unsigned deepest = 0;
    for (std::size_t i = nodes.size() - 1; i-- > 0;) {
      depth[i] = depth[std::size_t(nodes[i].parent)] + 1;
      deepest = std::max(deepest, depth[i]);
    }
    if (deepest <= limit) {
      for (std::size_t i = 0; i < leaves.size(); ++i) lengths[leaves[i]] = std::uint8_t(depth[i]);
      return;
    }
    for (unsigned i = 0; i < n; ++i)
      if (weight[i]) weight[i] = std::max<std::uint32_t>(1, weight[i] >> 1);
  }
}

// Canonical codes for `lengths`, bit-reversed because deflate sends codes first bit first.
void canonicalCodes(const std::uint8_t* lengths, unsigned n, std::uint16_t* codes) {
  unsigned perLength[16] = {}, next[16] = {};
  for (unsigned i = 0; i < n; ++i) ++perLength[lengths[i]];
  perLength[0] = 0;
  for (unsigned bits = 1, code = 0; bits < 16; ++bits) {
    code = (code + perLength[bits - 1]) << 1;
    next[bits] = code;
  }
  for (unsigned i = 0; i < n; ++i) {
    const unsigned len = lengths[i];
    codes[i] = 0;
    if (!len) continue;
    unsigned code = next[len]++, reversed = 0;
    for (unsigned b = 0; b < len; ++b, code >>= 1) reversed = reversed << 1 | (code & 1);
    codes[i] = std::uint16_t(reversed);
  }
}

// The code lengths of both alphabets in one sequence, runs written as 16 (repeat the last
// 3..6 times), 17 (3..10 zeros) and 18 (11..138 zeros); each entry is symbol | extra << 8.
std::vector<std::uint16_t> runLengthCoded(const std::uint8_t* lengths, std::size_t n) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t v = lengths[i];
    std::size_t run = 1;
    while (i + run < n && lengths[i + run] == v) ++run;
    i += run;
    if (v == 0) {
      for (; run >= 11; run -= std::min<std::size_t>(run, 138))
        out.push_back(std::uint16_t(18 | (std::min<std::size_t>(run, 138) - 11) << 8));
      if (run >= 3) {
        out.push_back(std::uint16_t(17 | (run - 3) << 8));
        run = 0;
      }
    } else {
      out.push_back(v);
      --run;
      for (; run >= 3; run -= std::min<std::size_t>(run, 6))
        out.push_back(std::uint16_t(16 | (std::min<std::size_t>(run, 6) - 3) << 8));
    }
    for (; run > 0; --run) out.push_back(v);
  }
  return out;
}

// Bits into a buffer already long enough, whole 32-bit words at a time.
struct BitSink {
  unsigned char* at;
  std::uint64_t bits;
  unsigned count;
  void put(std::uint32_t value, unsigned n) {
    bits |= std::uint64_t(value) << count;
    count += n;
    if (count >= 32) {
      for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
      at += 4;
      bits >>= 32;
      count -= 32;
    }
  }
};

}  // namespace

DeflateWriter::DeflateWriter(std::vector<unsigned char>& out)
    : out_(out), tokens_(new std::uint32_t[kBlockTokens]) {}

void DeflateWriter::match(unsigned length, unsigned distance) {
  if (count_ == kBlockTokens) writeBlock(false);
  tokens_[count_++] = 1u << 31 | (length - 3) << 16 | (distance - 1);
  ++litCounts_[257 + kLengths.byLength[length - 3].symbol];
  ++distCounts_[distanceCode(distance - 1).symbol];
}

void DeflateWriter::writeBlock(bool last) {
  ++litCounts_[kEndOfBlock];
  std::uint8_t lengths[286 + 30];
  std::uint8_t* litLengths = lengths;
  std::uint8_t* distLengths = lengths + 286;
  codeLengths(litCounts_.data(), 286, 15, litLengths);
  codeLengths(distCounts_.data(), 30, 15, distLengths);
  unsigned litUsed = 286, distUsed = 30;
  while (litUsed > 257 && !litLengths[litUsed - 1]) --litUsed;
  while (distUsed > 1 && !distLengths[distUsed - 1]) --distUsed;
  // Both sequences back to back, as the header sends them.
  std::uint8_t sequence[286 + 30];
  std::copy(litLengths, litLengths + litUsed, sequence);
  std::copy(distLengths, distLengths + distUsed, sequence + litUsed);
  const std::vector<std::uint16_t> coded = runLengthCoded(sequence, litUsed + distUsed);
  std::uint32_t clCounts[19] = {};
  for (const std::uint16_t c : coded) ++clCounts[c & 0xFF];
  std::uint8_t clLengths[19];
  codeLengths(clCounts, 19, 7, clLengths);
  std::uint16_t clCodes[19], litCodes[286], distCodes[30];
  canonicalCodes(clLengths, 19, clCodes);
  canonicalCodes(litLengths, 286, litCodes);
  canonicalCodes(distLengths, 30, distCodes);
  static constexpr std::uint8_t kClOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
  unsigned clUsed = 19;
  while (clUsed > 4 && !clLengths[kClOrder[clUsed - 1]]) --clUsed;

  // The block's exact size, so the buffer is sized once: header, then every token's code and
  // extra bits (at most 7 per code-length entry, 5 per length and 13 per distance).
  std::uint64_t size = 17 + 3 * clUsed + 14 * coded.size();
  for (unsigned s = 0; s < 286; ++s) size += std::uint64_t(litCounts_[s]) * (litLengths[s] + 5);
  for (unsigned s = 0; s < 30; ++s) size += std::uint64_t(distCounts_[s]) * (distLengths[s] + 13);
  const std::size_t start = out_.size();
  out_.resize(start + std::size_t(size / 8) + 16);
  BitSink sink{out_.data() + start, bits_, bitCount_};

  sink.put(last ? 1 : 0, 1);
  sink.put(2, 2);  // Huffman codes of the block's own
  sink.put(litUsed - 257, 5);
  sink.put(distUsed - 1, 5);
  sink.put(clUsed - 4, 4);
  for (unsigned i = 0; i < clUsed; ++i) sink.put(clLengths[kClOrder[i]], 3);
  static constexpr std::uint8_t kRepeatBits[3] = {2, 3, 7};
  for (const std::uint16_t c : coded) {
    const unsigned symbol = c & 0xFF;
    sink.put(clCodes[symbol], clLengths[symbol]);
    if (symbol >= 16) sink.put(c >> 8, kRepeatBits[symbol - 16]);
  }
  // Each length's code and extra bits as one word.
  std::uint32_t lengthBits[256];
  std::uint8_t lengthCount[256];
  for (unsigned l = 0; l < 256; ++l) {
    const Code& lc = kLengths.byLength[l];
    const unsigned s = 257 + lc.symbol;
    lengthBits[l] = litCodes[s] | (l + 3 - lc.base) << litLengths[s];
    lengthCount[l] = std::uint8_t(litLengths[s] + lc.extraBits);
  }
  for (std::size_t i = 0; i < count_; ++i) {
    const std::uint32_t t = tokens_[i];
    if (!(t >> 31)) {
      sink.put(litCodes[t], litLengths[t]);
      continue;
    }
    const unsigned length = (t >> 16) & 0xFF;
    sink.put(lengthBits[length], lengthCount[length]);
    const unsigned d = t & 0xFFFF;
    const Code dc = distanceCode(d);
    sink.put(distCodes[dc.symbol] | (d - dc.base) << distLengths[dc.symbol],
             distLengths[dc.symbol] + dc.extraBits);
  }
  sink.put(litCodes[kEndOfBlock], litLengths[kEndOfBlock]);
  out_.resize(std::size_t(sink.at - out_.data()));
  bits_ = sink.bits;
  bitCount_ = sink.count;
  count_ = 0;
  litCounts_.fill(0);
  distCounts_.fill(0);
}
void DeflateWriter::alignToByte() {
  while (bitCount_ >= 8) {
    out_.push_back(static_cast<unsigned char>(bits_));
    bits_ >>= 8;
    bitCount_ -= 8;
  }
  if (bitCount_) out_.push_back(static_cast<unsigned char>(bits_));
  bits_ = 0;
  bitCount_ = 0;
}

void DeflateWriter::finish(bool last) {
  if (count_ || last) writeBlock(last);
  if (!last) {
    bitCount_ += 3;  // an empty stored block: header, then its length and the length's complement
    alignToByte();
    out_.insert(out_.end(), {0x00, 0x00, 0xFF, 0xFF});
  } else {
    alignToByte();
  }
}

}  // namespace snapshot
