// Cuts one packet out of an arbitrary buffer with both factories and decodes it.
// Failures may only leave as exceptions of the documented kinds; a packet that
// breaks the size invariants stops here.
//
// Input: bytes 0-1 pick the offset and byte 2 how many bytes count as buffered;
// the rest is the buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "engine/Log.h"
#include "net/PackageEx.h"
#include "net/PackageFactory.h"
#include "net/PackageFactoryEx.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void cut(const Core::Net::PackageFactory& factory, std::span<const std::uint8_t> buffer, int offset,
         int length) {
  std::shared_ptr<Core::Net::Package> p;
  try {
    p = factory.CreatePackage(buffer, offset, length);
  } catch (const std::length_error&) {
    return;  // negative body length
  }
  if (!p) return;
  check(p->Header() != nullptr && p->Data().has_value());
  check(p->AllSize() >= factory.HeaderSize() && p->AllSize() <= length);
  check(p->Header()->Length() == static_cast<int>(p->Data()->size()));
  const auto wire = p->GetBytes();
  check(wire && wire->size() == static_cast<std::size_t>(p->AllSize()));
  // Every header bit reaches the wire again: the word's three fields cover it.
  check(std::equal(wire->begin(), wire->end(), buffer.data() + offset));
  try {
    check(p->decode());
    check(p->Header()->Length() == static_cast<int>(p->Data()->size()));
    check(p->Data()->size() <= Core::Net::PackageEx::MaxInflatedSize() ||
          p->Header()->GetCompressType() == 0);
    check(!p->decode() || factory.HeaderSize() == 12);
  } catch (const std::runtime_error&) {
    // corrupt or oversized gzip body
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    Core::Net::PackageEx::SetMaxInflatedSize(1u << 20);
    return true;
  }();
  (void)quiet;
  if (size < 3) return 0;
  const std::span<const std::uint8_t> buffer(data + 3, size - 3);
  const int offset = (data[0] | (data[1] << 8)) % static_cast<int>(buffer.size() + 1);
  const int length = static_cast<int>(buffer.size()) - offset - (data[2] % 4);
  cut(Core::Net::PackageFactoryEx(), buffer, offset, length);
  cut(Core::Net::PackageFactory(), buffer, offset, length);
  return 0;
}
