#pragma once

#include <array>
#include <cstdint>

namespace Core::Util {

enum class MEM_TYPE : std::int32_t {
  MEM_ACTOR = 1,
  MEM_SKILL = 2,
  MEM_AUDIO = 3,
  MEM_AMOUNT = 4,  // the count of slots, not a slot
};

// Process-wide byte accounting by kind. Main thread only.
class MemoryManager {
 public:
  static MemoryManager& getInstance();

  // Types outside MEM_ACTOR..MEM_AUDIO are ignored. Totals may go negative.
  void AddMemory(MEM_TYPE type, double amount);
  void RemoveMemory(MEM_TYPE type, double amount);
  // 0 for types outside MEM_ACTOR..MEM_AUDIO.
  double getMemorySize(MEM_TYPE type) const;

 private:
  MemoryManager() = default;
  static bool valid(MEM_TYPE type);

  // Indexed by MEM_TYPE value; slot 0 is never used.
  std::array<double, static_cast<std::size_t>(MEM_TYPE::MEM_AMOUNT)> memoryArray{};
};

}  // namespace Core::Util
