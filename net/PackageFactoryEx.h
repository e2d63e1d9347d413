#pragma once

#include "net/PackageFactory.h"

namespace Core::Net {

// The socket client's factory: PackageEx packets with 8-byte headers.
class PackageFactoryEx : public PackageFactory {
 public:
  int HeaderSize() const override;
  std::unique_ptr<PackageHeader> CreatePackageHeader(std::span<const std::uint8_t> data, int offset,
                                                     int length) const override;
  std::shared_ptr<Package> CreatePackage() const override;
  using PackageFactory::CreatePackage;
};

}  // namespace Core::Net
