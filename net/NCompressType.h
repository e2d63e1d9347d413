#pragma once

#include <cstdint>

namespace Core::Net {

// How a packet body is packed. Only No and Zip fit the one-bit flag on the wire.
enum class NCompressType : std::int32_t { No = 0, Zip = 1, z7 = 2 };

}  // namespace Core::Net
