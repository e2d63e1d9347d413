#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "net/Package.h"
#include "net/PackageHeader.h"

namespace Core::Net {

// Creates packets and cuts them out of a receive buffer, with 12-byte headers.
class PackageFactory {
 public:
  virtual ~PackageFactory() = default;

  virtual int HeaderSize() const;
  // Null when fewer than HeaderSize() bytes are available.
  virtual std::unique_ptr<PackageHeader> CreatePackageHeader(std::span<const std::uint8_t> data,
                                                             int offset, int length) const;
  // An empty packet: no header, no body.
  virtual std::shared_ptr<Package> CreatePackage() const;

  // Cuts one packet from the `length` bytes buffered at `offset`. Null while the
  // header or the announced body is incomplete; AllSize() of the result is the
  // number of bytes consumed. Throws std::length_error for a negative length.
  std::shared_ptr<Package> CreatePackage(std::span<const std::uint8_t> data, int offset,
                                         int length) const;
};

}  // namespace Core::Net
