#include "net/IoPool.h"

#include <asio/executor_work_guard.hpp>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace Core::Net {

namespace {

std::mutex startLock;
std::atomic<int> threadCount{IoPool::kDefaultThreads};
std::atomic<bool> started{false};

struct Pool {
  asio::io_context context;
  asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
  std::vector<std::thread> threads;

  Pool() {
    for (int i = 0; i < threadCount.load(); ++i) {
      threads.emplace_back([this] {
        for (;;) {
          try {
            context.run();
            return;
          } catch (const std::exception& e) {
            // Completions catch their own failures; this keeps the thread alive
            // should one slip through.
            engine::Log::error(std::string("network thread: ") + e.what());
          }
        }
      });
    }
  }
};

}  // namespace

bool IoPool::SetThreads(int n) {
  std::lock_guard lock(startLock);
  if (started.load() || n < 1) return false;
  threadCount = n;
  return true;
}

int IoPool::Threads() { return threadCount.load(); }

asio::io_context& IoPool::Context() {
  // Never destroyed: completions may still be running while statics go away.
  static Pool* pool = [] {
    std::lock_guard lock(startLock);
    started = true;
    return new Pool();
  }();
  return pool->context;
}

}  // namespace Core::Net
