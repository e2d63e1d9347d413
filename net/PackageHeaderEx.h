#pragma once

#include "net/PackageHeader.h"

namespace Core::Net {

// The 8-byte wire header: one word (message id << 16 | error id << 1 | compress
// flag) and the body length. Sequence number and source length stay in memory.
class PackageHeaderEx : public PackageHeader {
 public:
  static constexpr int ByteSize = 8;

  int Size() const override;
  bool CheckSeqNum(std::uint32_t expected) const override;
  std::uint32_t GetSeqNum() const override;
  std::uint32_t GetCrcCheck() const override;
  std::uint32_t GetCompressType() const override;
  std::uint32_t GetSourceLength() const override;
  bool SetSeqNum(std::uint32_t seq) override;
  bool SetCrcCheck(std::uint32_t crc) override;
  bool SetCompressType(std::uint8_t type) override;
  bool SetSourceLength(std::uint32_t sourceLength) override;
  bool Serial(std::span<std::uint8_t> dest, int offset) const override;
  bool Unserial(std::span<const std::uint8_t> source, int offset) override;

 private:
  std::uint32_t compress_type_ = 0;
  std::uint32_t seq_num_ = 0;
  std::uint32_t source_length_ = 0;
};

}  // namespace Core::Net
