/*
 * Cuts packets from a byte buffer: it checks the range, reads a header, and copies the body into a
 * new packet once all of it has arrived. The header size and the two creators are virtual, so a
 * derived factory changes the format while the cutting steps stay here.
 */
#include "net/PackageFactory.h"

#include <stdexcept>
#include <string>

namespace Core::Net {

int PackageFactory::HeaderSize() const { return PackageHeader::ByteSize; }

std::unique_ptr<PackageHeader> PackageFactory::CreatePackageHeader(
    std::span<const std::uint8_t> data, int offset, int length) const {
  if (length < PackageHeader::ByteSize) return nullptr;
  auto h = std::make_unique<PackageHeader>();
  if (!h->Unserial(data, offset)) return nullptr;
  return h;
}

std::shared_ptr<Package> PackageFactory::CreatePackage() const {
  return std::make_shared<Package>();
}

std::shared_ptr<Package> PackageFactory::CreatePackage(std::span<const std::uint8_t> data,
                                                       int offset, int length) const {
  // Negatives are ruled out first, then the sum is formed as size_t, where two int values cannot
  // overflow.
  if (offset < 0 || length < 0 ||
      data.size() < static_cast<std::size_t>(offset) + static_cast<std::size_t>(length)) {
    return nullptr;
  }
  auto h = CreatePackageHeader(data, offset, length);
  if (!h) return nullptr;
  const int bodyLength = h->Length();
  if (bodyLength < 0) {
    // Null would mean "wait for more bytes", which could never repair a negative length.
    throw std::length_error("packet header announces a negative body length " +
                            std::to_string(bodyLength));
  }
  // With a 12-byte header, 20 buffered bytes leave 8, so an announced body of 10 has to wait.
  // Subtracting avoids overflow for a huge announced length.
  if (length - HeaderSize() < bodyLength) return nullptr;
  auto packet = CreatePackage();
  const auto* first = data.data() + offset + HeaderSize();
  // The packet has no body yet, so SetHeader resets the length to 0 and SetData restores it;
  // bodyLength must be read before this.
  packet->SetHeader(std::move(h));
  packet->SetData(Package::Bytes(first, first + bodyLength));
  return packet;
}

}  // namespace Core::Net
