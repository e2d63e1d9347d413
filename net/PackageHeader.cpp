/*
 * Reads and writes the plain header and answers for fields it does not carry: their getters give
 * 0, and their setters report success but store nothing, so callers can use a base pointer without
 * knowing the header kind. Serial and Unserial must keep the same field offsets.
 */
#include "net/PackageHeader.h"

#include "net/WireBytes.h"

namespace Core::Net {

int PackageHeader::Size() const { return ByteSize; }
bool PackageHeader::CheckSeqNum(std::uint32_t) const { return true; }
std::uint32_t PackageHeader::GetSeqNum() const { return 0; }
std::uint32_t PackageHeader::GetCrcCheck() const { return 0; }
std::uint32_t PackageHeader::GetCompressType() const { return 0; }
std::uint32_t PackageHeader::GetSourceLength() const { return 0; }
bool PackageHeader::SetSeqNum(std::uint32_t) { return true; }
bool PackageHeader::SetCrcCheck(std::uint32_t) { return true; }
bool PackageHeader::SetCompressType(std::uint8_t) { return true; }
bool PackageHeader::SetSourceLength(std::uint32_t) { return true; }

bool PackageHeader::Fits(std::size_t capacity, int offset, int size) {
  // Testing offset against capacity first keeps the subtraction from wrapping. With capacity 20
  // and size 12, offset 8 leaves 12 and fits, while offset 9 leaves 11 and does not.
  return offset >= 0 && static_cast<std::size_t>(offset) <= capacity &&
         capacity - static_cast<std::size_t>(offset) >= static_cast<std::size_t>(size);
}

bool PackageHeader::Serial(std::span<std::uint8_t> dest, int offset) const {
  if (!Fits(dest.size(), offset, ByteSize)) return false;
  auto* p = dest.data() + offset;
  WireBytes::PutU32(p, messageId);
  WireBytes::PutU32(p + 4, errorId);
  WireBytes::PutU32(p + 8, static_cast<std::uint32_t>(length));
  return true;
}

bool PackageHeader::Unserial(std::span<const std::uint8_t> source, int offset) {
  if (!Fits(source.size(), offset, ByteSize)) return false;
  const auto* p = source.data() + offset;
  messageId = WireBytes::GetU32(p);
  errorId = WireBytes::GetU32(p + 4);
  // Reverses the cast in Serial. A wire value of 0x80000000 or more turns negative here, which
  // PackageFactory::CreatePackage rejects by throwing.
  length = static_cast<std::int32_t>(WireBytes::GetU32(p + 8));
  return true;
}

}  // namespace Core::Net
