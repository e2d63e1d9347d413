/*
 * Reads the process's memory figures from Linux's /proc/self/status and resets the kernel's peak
 * on construction, so that growth can be measured against the level left by earlier work.
 */
#include "tests/support/MemoryHighWater.h"

#include <fstream>
#include <string>

namespace lhtest {

namespace {

std::int64_t statusField(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) != 0) continue;
    // stoll skips the padding and stops at the unit, so "1234 kB" becomes 1234 * 1024 = 1263616.
    return std::stoll(line.substr(name.size() + 1)) * 1024;  // "VmHWM:   1234 kB"
  }
  return -1;
}

}  // namespace

MemoryHighWater::MemoryHighWater() {
  // "5" resets the peak resident size to the current one (Linux 4.0 and later).
  {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    reset_ = static_cast<bool>(out);
  }
  idle_ = residentBytes();
}

std::int64_t MemoryHighWater::growthBytes() const { return peakBytes() - idle_; }

std::int64_t MemoryHighWater::residentBytes() { return statusField("VmRSS"); }

std::int64_t MemoryHighWater::peakBytes() { return statusField("VmHWM"); }

}  // namespace lhtest
