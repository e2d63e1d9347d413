/*
 * Storage for the counter, which starts at 1, so a stored version of 0 never matches at first.
 */
#include "engine/HierarchyVersion.h"

namespace engine {

std::uint64_t HierarchyVersion::value_ = 1;

}  // namespace engine
