#pragma once

#include <cstdint>
#include <span>

namespace Core::Net {

// The 12-byte header: message id, error id and body length, 4 bytes each,
// little-endian. Base of the 8-byte wire header; a packet whose ids are set
// before it has a header gets this one.
class PackageHeader {
 public:
  static constexpr int ByteSize = 12;

  virtual ~PackageHeader() = default;

  virtual int Size() const;
  virtual bool CheckSeqNum(std::uint32_t expected) const;
  virtual std::uint32_t GetSeqNum() const;
  virtual std::uint32_t GetCrcCheck() const;
  virtual std::uint32_t GetCompressType() const;
  virtual std::uint32_t GetSourceLength() const;
  virtual bool SetSeqNum(std::uint32_t seq);
  virtual bool SetCrcCheck(std::uint32_t crc);
  virtual bool SetCompressType(std::uint8_t type);
  virtual bool SetSourceLength(std::uint32_t sourceLength);
  // False, touching nothing, when the array cannot hold a whole header at offset.
  virtual bool Serial(std::span<std::uint8_t> dest, int offset) const;
  virtual bool Unserial(std::span<const std::uint8_t> source, int offset);

  std::int32_t Length() const { return length; }
  void SetLength(std::int32_t value) { length = value; }
  std::uint32_t MessageId() const { return messageId; }
  void SetMessageId(std::uint32_t value) { messageId = value; }
  std::uint32_t ErrorId() const { return errorId; }
  void SetErrorId(std::uint32_t value) { errorId = value; }

 protected:
  // True when `size` bytes fit in an array of `capacity` bytes at `offset`.
  static bool Fits(std::size_t capacity, int offset, int size);

  std::int32_t length = 0;
  std::uint32_t messageId = 0;
  std::uint32_t errorId = 0;
};

}  // namespace Core::Net
