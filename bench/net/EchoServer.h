#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <thread>
#include <vector>

namespace luahost_bench {

// An in-process echo peer on 127.0.0.1: every byte read is written back, on its
// own io_context and threads (apart from the client's network threads).
class EchoServer {
 public:
  explicit EchoServer(int threads = 1);
  ~EchoServer();
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;

  int Port() const { return port_; }

 private:
  void Accept();

  asio::io_context context_;
  asio::ip::tcp::acceptor acceptor_;
  int port_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace luahost_bench
