/*
 * Answers HTTP requests on the loopback address from one background thread, so tests need no
 * outside network. The constructor binds and listens before it starts the thread, so the port is
 * known and clients can connect once it returns. The thread handles one connection at a time: it
 * reads the header, picks a reply by path, sends it and closes. The atomic stop_ tells the thread
 * to end, and the destructor joins it before closing the socket that it polls.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace enginetest {

namespace {

int bindLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::runtime_error("bind");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = bindLoopback(port_);
  ::listen(listenFd_, 16);
  thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

void LoopbackHttpServer::serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms limit lets an idle loop come back to check stop_.
    if (::poll(&p, 1, 50) <= 0) continue;
    int c = ::accept(listenFd_, nullptr, nullptr);
    if (c < 0) continue;
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    const auto sp1 = request.find(' ');
    const auto sp2 = request.find(' ', sp1 + 1);
    // For "GET /ok HTTP/1.0" sp1 is 3 and sp2 is 7, so this takes 3 characters from position 4:
    // "/ok".
    const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string status = "404 Not Found", body = "missing";
    if (path == "/ok") {
      status = "200 OK";
      body = "hello";
    } else if (path == "/slow") {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      // Watching stop_ here spares the destructor the full 3 s.
      while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      status = "200 OK";
      body = "late";
    }
    const std::string reply = "HTTP/1.0 " + status +
                              "\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(c);
  }
}

}  // namespace enginetest
