/*
 * Plugs PackageHeaderEx and PackageEx into the base factory's cutting. HeaderSize and the header
 * type must change together, because the base looks for the body HeaderSize() bytes past the
 * offset.
 */
#include "net/PackageFactoryEx.h"

#include "net/PackageEx.h"
#include "net/PackageHeaderEx.h"

namespace Core::Net {

int PackageFactoryEx::HeaderSize() const { return PackageHeaderEx::ByteSize; }

std::unique_ptr<PackageHeader> PackageFactoryEx::CreatePackageHeader(
    std::span<const std::uint8_t> data, int offset, int length) const {
  if (length < PackageHeaderEx::ByteSize) return nullptr;
  auto h = std::make_unique<PackageHeaderEx>();
  if (!h->Unserial(data, offset)) return nullptr;
  return h;
}

std::shared_ptr<Package> PackageFactoryEx::CreatePackage() const {
  return std::make_shared<PackageEx>();
}

}  // namespace Core::Net
