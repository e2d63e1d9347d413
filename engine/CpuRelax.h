#pragma once

namespace engine {

// Tells the core that this thread is spinning on a value another thread is about to write, so
// the spin costs the other hyper-thread and the memory bus less.
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace engine
