#pragma once

#include <atomic>
#include <cstddef>

#include "net/Package.h"

namespace Core::Net {

// The packet the socket client sends and receives: an 8-byte header, bodies of
// 101 bytes or more gzip-compressed on the way out, gzip bodies inflated on the
// way in. Each of encode and decode acts once per packet.
class PackageEx : public Package {
 public:
  // Bodies of this many bytes or fewer go out uncompressed.
  static constexpr std::size_t kCompressThreshold = 100;

  PackageEx();

  // Compresses a body of more than kCompressThreshold bytes. Throws when the
  // compressor fails.
  bool encode() override;
  // Inflates a gzip body (flag 1). False on a second call; throws when the body
  // is corrupt or inflates beyond MaxInflatedSize().
  bool decode() override;

  bool IsEncode() const { return isEncode; }
  bool IsDecode() const { return isDecode; }

  // Largest inflated body a received packet may have, for the whole process.
  static std::size_t MaxInflatedSize();
  static void SetMaxInflatedSize(std::size_t bytes);

 private:
  bool isEncode = false;
  bool isDecode = false;

  static std::atomic<std::size_t> maxInflatedSize;
};

}  // namespace Core::Net
