#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class Settings;
}

namespace Core::Net {

// How much a socket may hold and deliver, from the "socket" object of luahost.json. A peer
// that sends faster than the scripts consume fills its client's queue up to queueBytes or
// queuePackets; the client then stops reading until the main thread has drained half of it,
// so TCP slows the peer down and nothing is dropped.
struct ReceiveLimits {
  // Received packets waiting for the main thread, per client: bytes (header plus inflated
  // body) and count. One packet may cross the byte bound, so a single large packet still
  // gets through an empty queue.
  std::size_t queueBytes = 8u * 1024u * 1024u;
  std::size_t queuePackets = 4096;
  // What one frame's delivery may hand to the scripts, over all sockets; the rest waits for
  // the next frame, in order. At least one packet is delivered per frame.
  std::size_t frameBytes = 2u * 1024u * 1024u;
  std::size_t framePackets = 256;
  // A received gzip body that inflates beyond this is refused: the connection fails with
  // ERROR and closes.
  std::size_t maxInflatedBytes = 16u * 1024u * 1024u;

  // Missing keys keep their default; a value that is not a positive whole number is logged
  // ("socket: setting queueBytes is not a positive whole number, ignored") and keeps it too.
  static ReceiveLimits fromSettings(const engine::Settings& settings);
};

}  // namespace Core::Net
