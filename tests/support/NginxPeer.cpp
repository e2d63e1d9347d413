/*
 * Starts nginx through a Python helper, learns its port from a "PORT " line on the helper's
 * stdout, then tries connections until one is accepted. Until then port_ stays 0, which is how a
 * failed start shows. The requests served are read back from the access log in the work directory.
 */
#include "tests/support/NginxPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace hotupdatetest {

namespace {

bool listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

NginxPeer::NginxPeer(std::filesystem::path root, std::filesystem::path work)
    : work_(std::move(work)),
      process_({"python3", LH_NGINX_HELPER, "--root", root.string(), "--dir", work_.string()},
               lhtest::PeerProcess::Output::Stdout) {
  // Taken before the wait for the port line, so both phases share it: a line arriving after 9 s
  // leaves 1 s for connecting.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const std::string line = process_.waitForLine("PORT ");
  process_.closeOutput();
  if (line.rfind("PORT ", 0) != 0) return;
  const int port = std::stoi(line.substr(5));
  while (std::chrono::steady_clock::now() < deadline) {
    if (listening(port)) {
      port_ = port;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::vector<std::string> NginxPeer::requests() const {
  std::vector<std::string> out;
  std::ifstream in(work_ / "access.log");
  std::string line;
  while (std::getline(in, line)) {
    const auto q = line.find('"');
    if (q == std::string::npos) continue;
    const auto sp = line.find(' ', q);
    if (sp == std::string::npos) continue;
    const auto end = line.find_first_of(" ?", sp + 1);
    // The path follows the method inside the quotes: "GET /a/b.txt?v=1 HTTP/1.1" gives /a/b.txt.
    out.push_back(line.substr(sp + 1, end == std::string::npos ? end : end - sp - 1));
  }
  return out;
}

}  // namespace hotupdatetest
