#pragma once

#include <string>

#include "tests/support/PeerProcess.h"

namespace httptest {

// tests/peers/http_peer.py on a free loopback port, terminated with the object.
class HttpPeer {
 public:
  HttpPeer();

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  lhtest::PeerProcess process_;
  int port_ = 0;
};

}  // namespace httptest
