#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PeerProcess.h"

namespace hotupdatetest {

// nginx (through tests/peers/nginx_server.py) serving `root` on a free loopback port; its
// configuration and logs live in `work`. Stopped with the object.
class NginxPeer {
 public:
  NginxPeer(std::filesystem::path root, std::filesystem::path work);

  bool started() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The request paths of the access log in order, query strings dropped.
  std::vector<std::string> requests() const;

 private:
  std::filesystem::path work_;
  lhtest::PeerProcess process_;
  int port_ = 0;
};

}  // namespace hotupdatetest
