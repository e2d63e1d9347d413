#pragma once

#include <cstdint>

namespace HotUpdate {

// Why a text of the update files could not be read.
enum class ParseError : std::int32_t {
  None,
  Format,      // a malformed piece or number
  Overflow,    // a number out of its range
  Incomplete,  // fewer fields than needed
};

}  // namespace HotUpdate
