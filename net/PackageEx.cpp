/*
 * Compresses large bodies before sending and inflates received ones, recording the result in the
 * header. The two flags make each direction act once per packet, and the inflate limit is shared
 * by the process.
 */
#include "net/PackageEx.h"

#include <stdexcept>

#include "net/PackageHeaderEx.h"
#include "util/Data.h"

namespace Core::Net {

std::atomic<std::size_t> PackageEx::maxInflatedSize{Core::Util::Data::kDefaultInflateLimit};

// Relaxed order is enough because the limit stands alone and publishes no other data.
std::size_t PackageEx::MaxInflatedSize() { return maxInflatedSize.load(std::memory_order_relaxed); }

void PackageEx::SetMaxInflatedSize(std::size_t bytes) {
  maxInflatedSize.store(bytes, std::memory_order_relaxed);
}

PackageEx::PackageEx() { header = std::make_unique<PackageHeaderEx>(); }

bool PackageEx::encode() {
  if (isEncode) return true;
  if (!data || data->size() <= kCompressThreshold) {
    isEncode = true;
    return true;
  }
  Bytes packed;
  // A failed compression leaves the packet unencoded, so that encoding it again fails again
  // rather than passing the raw body as done.
  if (!Core::Util::Data::CompressGZib(*data, packed)) {
    throw std::runtime_error("gzip compression of the body failed");
  }
  // Taken before SetData replaces the body; afterwards the header's length is the packed size.
  const auto sourceLength = static_cast<std::uint32_t>(data->size());
  SetData(std::move(packed));
  if (header) {
    header->SetSourceLength(sourceLength);
    header->SetCompressType(static_cast<std::uint8_t>(1));
  }
  isEncode = true;
  return true;
}

bool PackageEx::decode() {
  if (isDecode) return false;
  // Set before the work, so a decode that threw returns false when called again.
  isDecode = true;
  if (!data || data->empty() || !header || header->GetCompressType() != 1) return true;
  Bytes inflated;
  if (!Core::Util::Data::DecompressGZib(*data, inflated, MaxInflatedSize())) {
    throw std::runtime_error("gzip body is corrupt or inflates beyond the limit");
  }
  SetData(std::move(inflated));
  return true;
}

}  // namespace Core::Net
