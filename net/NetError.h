#pragma once

#include <cstdint>

namespace Core::Net {

// The error value reported with a client event, passed on as a plain integer.
enum NetError : std::int32_t {
  NETERROR_CONNECTION = 1,
  NETERROR_RECEIVE = 2,
  NETERROR_SEND = 4,
  NETERROR_CLOSE = 8,
};

}  // namespace Core::Net
