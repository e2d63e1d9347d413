/*
 * Packs the header into 8 bytes and reads it back, while the setters change only the object in
 * memory. Serial and Unserial must agree on the layout: the packed word at offset, the body length
 * 4 bytes later.
 */
#include "net/PackageHeaderEx.h"

#include "net/WireBytes.h"

namespace Core::Net {

int PackageHeaderEx::Size() const { return ByteSize; }
// The wire form carries no sequence number, so there is nothing to compare and any value passes.
bool PackageHeaderEx::CheckSeqNum(std::uint32_t) const { return true; }
std::uint32_t PackageHeaderEx::GetSeqNum() const { return seq_num_; }
std::uint32_t PackageHeaderEx::GetCrcCheck() const { return 0; }
std::uint32_t PackageHeaderEx::GetCompressType() const { return compress_type_; }
std::uint32_t PackageHeaderEx::GetSourceLength() const { return source_length_; }

bool PackageHeaderEx::SetSeqNum(std::uint32_t seq) {
  seq_num_ = seq;
  return true;
}

bool PackageHeaderEx::SetCrcCheck(std::uint32_t) { return true; }

bool PackageHeaderEx::SetCompressType(std::uint8_t type) {
  compress_type_ = type;
  return true;
}

bool PackageHeaderEx::SetSourceLength(std::uint32_t sourceLength) {
  source_length_ = sourceLength;
  return true;
}

bool PackageHeaderEx::Serial(std::span<std::uint8_t> dest, int offset) const {
  if (!Fits(dest.size(), offset, ByteSize)) return false;
  // With messageId 5, errorId 3 and flag 1 the word is 0x00050007. The parts are not masked, so
  // errorId must stay below 32768 and the flag at 0 or 1.
  const std::uint32_t word = (messageId << 16) | (errorId << 1) | compress_type_;
  WireBytes::PutU32(dest.data() + offset, word);
  WireBytes::PutU32(dest.data() + offset + 4, static_cast<std::uint32_t>(length));
  return true;
}

bool PackageHeaderEx::Unserial(std::span<const std::uint8_t> source, int offset) {
  if (!Fits(source.size(), offset, ByteSize)) return false;
  const std::uint32_t word = WireBytes::GetU32(source.data() + offset);
  messageId = word >> 16;
  errorId = (word >> 1) & 0x7FFFu;
  compress_type_ = word & 1u;
  length = static_cast<std::int32_t>(WireBytes::GetU32(source.data() + offset + 4));
  return true;
}

}  // namespace Core::Net
