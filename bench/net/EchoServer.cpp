/*
 * Echoes TCP bytes on the loopback address from its own threads. The constructor binds a port the
 * system picks, queues the first accept, then starts the threads. Each accepted socket gets a
 * session that alternates reads and writes; its callbacks hold the only lasting references, so an
 * error ends it.
 */
#include "EchoServer.h"

#include <array>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <memory>

namespace luahost_bench {

namespace {

class Session : public std::enable_shared_from_this<Session> {
 public:
  explicit Session(asio::ip::tcp::socket s) : socket_(std::move(s)) {}
  void Read() {
    socket_.async_read_some(asio::buffer(buffer_),
                            [self = shared_from_this()](std::error_code ec, std::size_t n) {
                              if (!ec) self->Write(n);
                            });
  }

 private:
  // The next read waits for the full write because both use buffer_.
  void Write(std::size_t n) {
    asio::async_write(socket_, asio::buffer(buffer_.data(), n),
                      [self = shared_from_this()](std::error_code ec, std::size_t) {
                        if (!ec) self->Read();
                      });
  }
  asio::ip::tcp::socket socket_;
  std::array<std::uint8_t, 16384> buffer_{};
};

}  // namespace

EchoServer::EchoServer(int threads)
    : acceptor_(context_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
  port_ = acceptor_.local_endpoint().port();
  // Queued before the threads start, so run() has work and does not return at once.
  Accept();
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { context_.run(); });
}

EchoServer::~EchoServer() {
  context_.stop();
  for (auto& t : threads_) t.join();
}

void EchoServer::Accept() {
  acceptor_.async_accept([this](std::error_code ec, asio::ip::tcp::socket s) {
    if (!ec) {
      s.set_option(asio::ip::tcp::no_delay(true));
      std::make_shared<Session>(std::move(s))->Read();
    }
    Accept();
  });
}

}  // namespace luahost_bench
