#pragma once

#include <cstdint>

namespace lhtest {

// The process's peak resident memory from a chosen moment on (Linux): construction resets the
// kernel's high-water mark (VmHWM) to what is resident now, so a test can bound how much a
// piece of work made the process grow, whatever ran before it.
//
//   lhtest::MemoryHighWater peak;
//   ... the work ...
//   EXPECT_LE(peak.growthBytes(), budget);
class MemoryHighWater {
 public:
  MemoryHighWater();

  // False when the mark could not be reset (then growth counts from process start).
  bool reset() const { return reset_; }
  // Resident bytes when the mark was reset.
  std::int64_t idleBytes() const { return idle_; }
  // The peak since then, less idleBytes().
  std::int64_t growthBytes() const;

  // VmRSS / VmHWM of /proc/self/status in bytes; -1 when unreadable.
  static std::int64_t residentBytes();
  static std::int64_t peakBytes();

 private:
  std::int64_t idle_ = 0;
  bool reset_ = false;
};

}  // namespace lhtest
