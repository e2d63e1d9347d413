#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace enginetest {

// A tiny HTTP/1.0 server on 127.0.0.1 for the web request tests:
//   /ok    → 200 with body "hello"
//   /slow  → waits 3 s before answering
//   other  → 404 with body "missing"
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve();
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace enginetest
