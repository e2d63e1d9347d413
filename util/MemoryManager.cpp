/*
 * Keeps one running total per memory kind in a single shared instance, which is created on the
 * first getInstance() call.
 */
#include "util/MemoryManager.h"

namespace Core::Util {

MemoryManager& MemoryManager::getInstance() {
  static MemoryManager inStance;
  return inStance;
}

// Guards every index into memoryArray: 0, negative values and MEM_AMOUNT, which equals the array
// size, are refused.
bool MemoryManager::valid(MEM_TYPE type) {
  const auto v = static_cast<std::int32_t>(type);
  return v >= static_cast<std::int32_t>(MEM_TYPE::MEM_ACTOR) &&
         v <= static_cast<std::int32_t>(MEM_TYPE::MEM_AUDIO);
}

void MemoryManager::AddMemory(MEM_TYPE type, double amount) {
  if (valid(type)) {
    memoryArray[static_cast<std::size_t>(type)] += amount;
  }
}

void MemoryManager::RemoveMemory(MEM_TYPE type, double amount) {
  if (valid(type)) {
    memoryArray[static_cast<std::size_t>(type)] -= amount;
  }
}

double MemoryManager::getMemorySize(MEM_TYPE type) const {
  return valid(type) ? memoryArray[static_cast<std::size_t>(type)] : 0.0;
}

}  // namespace Core::Util
