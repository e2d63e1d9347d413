#pragma once

#include <asio/io_context.hpp>

namespace Core::Net {

// The network completion threads: one io_context run by a small pool of threads
// for the whole process, started on first use and kept until the process ends.
class IoPool {
 public:
  static constexpr int kThreads = 2;

  static asio::io_context& Context();
};

}  // namespace Core::Net
