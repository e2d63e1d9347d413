#pragma once

#include <cstdint>

// How a pool grows when it runs low.
enum class PoolInflationType : std::int32_t {
  INCREMENT = 0,  // one copy at a time
  DOUBLE = 1,     // as many copies as the pool has in total
};
