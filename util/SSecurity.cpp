/*
 * Encrypts and decrypts byte arrays in place with XXTEA. Both public calls go through run(), which
 * packs the bytes into words, lets btea() pick the direction from the sign of the count, and
 * writes the words back.
 */
#include "util/SSecurity.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace Core::Util {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

// Mixes a word's two neighbours, y after it and z before it, with the round sum and one key word.
// Both directions must use the same formula, or decrypt() could not undo encrypt().
std::uint32_t mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p,
                 std::uint32_t e, const SSecurity::Key& key) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3u) ^ e] ^ z));
}

void encrypt(std::uint32_t* v, std::uint32_t n, const SSecurity::Key& key) {
  // Short blocks get more rounds: 32 for 2 words, 7 for 52, and 6 beyond that. `n` must be at
  // least 2, which btea() ensures.
  std::uint32_t rounds = 6 + 52 / n;
  std::uint32_t sum = 0;
  std::uint32_t z = v[n - 1];
  std::uint32_t y = 0;
  while (rounds-- > 0) {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3u;
    std::uint32_t p = 0;
    for (; p < n - 1; ++p) {
      y = v[p + 1];
      // z takes the word just changed, so each step feeds the next one.
      z = v[p] += mx(sum, y, z, p, e, key);
    }
    // The block is a ring: the last word's next neighbour is the first word, already changed in
    // this round.
    y = v[0];
    z = v[n - 1] += mx(sum, y, z, p, e, key);
  }
}

void decrypt(std::uint32_t* v, std::uint32_t n, const SSecurity::Key& key) {
  std::uint32_t rounds = 6 + 52 / n;
  // Starts at the sum encrypt() ended with, modulo 2^32, and counts down to undo the rounds in
  // reverse.
  std::uint32_t sum = rounds * kDelta;
  std::uint32_t y = v[0];
  std::uint32_t z = 0;
  while (rounds-- > 0) {
    const std::uint32_t e = (sum >> 2) & 3u;
    std::uint32_t p = n - 1;
    // Walks from the last word to the first, so that each word sees the same neighbour values as
    // when it was encrypted.
    for (; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= mx(sum, y, z, p, e, key);
    }
    z = v[n - 1];
    y = v[0] -= mx(sum, y, z, p, e, key);
    sum -= kDelta;
  }
}

// The reverse of ToUIntArray(), low byte first. It touches only four bytes per word, so a tail of
// one to three bytes stays as it was.
void writeBack(std::span<const std::uint32_t> words, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t w = words[i];
    bytes[4 * i] = static_cast<std::uint8_t>(w);
    bytes[4 * i + 1] = static_cast<std::uint8_t>(w >> 8);
    bytes[4 * i + 2] = static_cast<std::uint8_t>(w >> 16);
    bytes[4 * i + 3] = static_cast<std::uint8_t>(w >> 24);
  }
}

bool run(std::span<std::uint8_t> bytes, const SSecurity::Key& key, bool encode) {
  // Fewer than 8 bytes hold fewer than two words, and XXTEA needs two.
  if (bytes.size() < 8) {
    return true;
  }
  std::vector<std::uint32_t> words = SSecurity::ToUIntArray(bytes);
  // The count must fit a positive int32, because its sign carries the direction.
  if (words.size() > 0x7FFFFFFFu) {
    engine::Log::error("xxtea: array too large");
    return true;
  }
  const auto n = static_cast<std::int32_t>(words.size());
  SSecurity::btea(words, encode ? n : -n, key);
  writeBack(words, bytes);
  return true;
}

}  // namespace

std::vector<std::uint32_t> SSecurity::ToUIntArray(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint32_t> words(bytes.size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = static_cast<std::uint32_t>(bytes[4 * i]) |
               static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
               static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
  }
  return words;
}

void SSecurity::btea(std::span<std::uint32_t> v, std::int32_t n, const Key& key) {
  // Widened before the absolute value is taken, since the smallest int32 has no positive
  // counterpart in 32 bits.
  const std::int64_t count = std::llabs(static_cast<std::int64_t>(n));
  if (count <= 1) {
    return;
  }
  if (static_cast<std::uint64_t>(count) > v.size()) {
    engine::Log::error("btea: block of " + std::to_string(count) + " words exceeds array of " +
                       std::to_string(v.size()));
    return;
  }
  if (n > 0) {
    encrypt(v.data(), static_cast<std::uint32_t>(count), key);
  } else {
    decrypt(v.data(), static_cast<std::uint32_t>(count), key);
  }
}

bool SSecurity::xxteaEncode(std::span<std::uint8_t> bytes, const Key& key) {
  return run(bytes, key, true);
}

bool SSecurity::xxteaDecode(std::span<std::uint8_t> bytes, const Key& key) {
  return run(bytes, key, false);
}

}  // namespace Core::Util
