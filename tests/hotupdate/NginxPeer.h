#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hotupdatetest {

// nginx (through tests/peers/nginx_server.py) serving `root` on a free loopback port; its
// configuration and logs live in `work`. Stopped with the object.
class NginxPeer {
 public:
  NginxPeer(std::filesystem::path root, std::filesystem::path work);
  ~NginxPeer();
  NginxPeer(const NginxPeer&) = delete;
  NginxPeer& operator=(const NginxPeer&) = delete;

  bool started() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The request paths of the access log in order, query strings dropped.
  std::vector<std::string> requests() const;
  // A loopback port on which nothing listens.
  static int closedPort();

 private:
  std::filesystem::path work_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace hotupdatetest
