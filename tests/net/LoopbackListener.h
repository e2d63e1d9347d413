#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio/post.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "net/IoPool.h"

namespace lhtest {

// A bare TCP peer on 127.0.0.1: the kernel completes a client's handshake as soon as it
// connects, whether or not the client has seen its connect complete, and the peer can then
// tell whether the client side ever closed the connection.
class LoopbackListener {
 public:
  LoopbackListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
  }
  ~LoopbackListener() {
    if (peer_ >= 0) ::close(peer_);
    if (listener_ >= 0) ::close(listener_);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // 0 when the listener could not be set up.
  int port() const { return port_; }

  // Takes the next connection; false when none arrives in time.
  bool accept(std::chrono::milliseconds limit) {
    if (!readable(listener_, limit)) return false;
    peer_ = ::accept(listener_, nullptr, nullptr);
    return peer_ >= 0;
  }

  // Whether the accepted connection reaches its end (the client closed it) in time. Bytes
  // the client sent before are skipped.
  bool seesClose(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[256];
    while (peer_ >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readable(peer_, left)) return false;
      const auto n = ::recv(peer_, buffer, sizeof buffer, 0);
      if (n <= 0) return true;  // end of stream, or reset
    }
    return false;
  }

 private:
  static bool readable(int fd, std::chrono::milliseconds limit) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(limit.count())) == 1;
  }

  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

// Keeps every network thread busy until release (or destruction), so that completions of
// sockets started meanwhile wait in the queue: a connect stays "in flight" for the client
// however fast the kernel finishes it.
class NetworkThreadsHeld {
 public:
  NetworkThreadsHeld() {
    const int threads = Core::Net::IoPool::Threads();
    for (int i = 0; i < threads; ++i) {
      asio::post(Core::Net::IoPool::Context(), [this] {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        --held_;
        changed_.notify_all();
      });
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return held_ == threads; });
  }
  ~NetworkThreadsHeld() {
    release();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return held_ == 0; });
  }
  NetworkThreadsHeld(const NetworkThreadsHeld&) = delete;
  NetworkThreadsHeld& operator=(const NetworkThreadsHeld&) = delete;

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool released_ = false;
};

}  // namespace lhtest
