#pragma once

#include <cstdint>

namespace engine {

// A counter that moves whenever the shape of a scene tree may have changed: an object moved to
// another parent or sibling place, a component enabled, disabled, added or destroyed, an object
// activated or deactivated. Caches built from a walk of the tree (the UI's flat list of
// graphics) compare it to the value they were built at instead of being told of each change.
class HierarchyVersion {
 public:
  static std::uint64_t current() { return value_; }
  static void bump() { ++value_; }

 private:
  static std::uint64_t value_;
};

}  // namespace engine
