#pragma once

#include <asio/io_context.hpp>

namespace Core::Net {

// The network completion threads: one io_context run by a small pool of threads
// for the whole process, started on first use and kept until the process ends.
//
// One thread is the default: a game holds a few connections, and every extra
// thread adds a wake-up between threads to each completion (a 100-byte round
// trip is about 1.7x slower with two). Many busy connections can ask for more.
class IoPool {
 public:
  static constexpr int kDefaultThreads = 1;

  // Takes effect only before the first Context(); false afterwards or for n < 1.
  static bool SetThreads(int n);
  static int Threads();
  static asio::io_context& Context();
};

}  // namespace Core::Net
