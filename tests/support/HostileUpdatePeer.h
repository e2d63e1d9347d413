#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PeerProcess.h"

namespace lhtest {

// tests/peers/hostile_update_server.py serving `root` on a free loopback port: the files as
// they are, except those given rules (rules()), which it serves as a hostile server would.
class HostileUpdatePeer {
 public:
  explicit HostileUpdatePeer(const std::filesystem::path& root);

  bool started() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Serves root/`relative` by `rulesJson` (see the peer's description) from now on.
  void rules(const std::string& relative, const std::string& rulesJson) const;

  struct Served {
    std::string path;       // relative to the root
    std::string mode;       // "pad", "endless", "drip" or "plain"
    std::int64_t sent = 0;  // body bytes written before the request ended
  };
  // The requests of files with rules that are over, in the order they ended.
  std::vector<Served> served() const;

 private:
  std::filesystem::path root_;
  PeerProcess process_;
  int port_ = 0;
};

}  // namespace lhtest
