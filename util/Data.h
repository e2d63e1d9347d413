#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Core::Util {

// zlib and gzip helpers for byte arrays. Each thread keeps its own compression
// streams, reset between calls, and shares nothing: safe on any thread
// (the socket client runs the gzip pair on its network threads).
//
// A corrupt, truncated or oversized stream never throws: the call returns false,
// leaves `out` empty and logs one line.
class Data {
 public:
  // Inflated output beyond this is treated like a corrupt stream, so a hostile
  // peer cannot make us allocate without bound.
  static constexpr std::size_t kDefaultInflateLimit = 16u * 1024u * 1024u;

  // zlib stream (RFC 1950) at the default level.
  static bool CompressZlib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);
  // `outDataRefLen` never changes the result; it only sizes the first buffer.
  static bool DecompressZlib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out,
                             std::uint32_t outDataRefLen = 0,
                             std::size_t maxInflated = kDefaultInflateLimit);
  // One gzip member (RFC 1952).
  static bool CompressGZib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);
  // Input that does not start with 0x1F 0x8B (or is shorter than 2 bytes) is
  // copied to `out` unchanged. Concatenated members are inflated in turn.
  static bool DecompressGZib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out,
                             std::size_t maxInflated = kDefaultInflateLimit);
};

}  // namespace Core::Util
