#include "tests/support/HttpPeer.h"

namespace httptest {

HttpPeer::HttpPeer()
    : process_({"python3", LH_HTTP_PEER, "--lifetime", "120"},
               lhtest::PeerProcess::Output::Stdout) {
  // The first line is "PORT <n>".
  const std::string line = process_.waitForLine("PORT ");
  if (line.rfind("PORT ", 0) == 0) port_ = std::stoi(line.substr(5));
}

}  // namespace httptest
