#pragma once

#include <cstdint>

// Cell types of a ground-plane grid map. Plain constants: cells hold them as int32.
struct MapGridType {
  static constexpr std::int32_t Walk_Able = 0;    // free ground, every cell after creation
  static constexpr std::int32_t Grass = 1;        // grass
  static constexpr std::int32_t Walk_Unable = 2;  // blocked: the only type paths avoid
};
