/*
 * Runs the Python peer as a child process and talks to it through its output and through files
 * under the shared root: rules go in as files beside the served ones, and finished requests come
 * back as JSON lines.
 */
#include "tests/support/HostileUpdatePeer.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace lhtest {

HostileUpdatePeer::HostileUpdatePeer(const std::filesystem::path& root)
    : root_(root),
      process_({"python3", LH_HOSTILE_UPDATE_PEER, "--root", root.string(), "--lifetime", "600"},
               PeerProcess::Output::Stdout) {
  const std::string line = process_.waitForLine("PORT ");
  // Without a PORT line port_ stays 0, which started() reports as false.
  if (line.rfind("PORT ", 0) == 0) port_ = std::stoi(line.substr(5));
}

void HostileUpdatePeer::rules(const std::string& relative, const std::string& rulesJson) const {
  std::ofstream(root_ / (relative + ".hostile"), std::ios::binary) << rulesJson;
}

std::vector<HostileUpdatePeer::Served> HostileUpdatePeer::served() const {
  std::vector<Served> out;
  std::ifstream in(root_ / "_requests.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    const auto entry = nlohmann::json::parse(line, nullptr, false);
    // With exceptions off, a broken line parses to a discarded value, not an object.
    if (!entry.is_object()) continue;  // a line still being written
    out.push_back(
        {entry.value("path", ""), entry.value("mode", ""), entry.value("sent", std::int64_t{0})});
  }
  return out;
}

}  // namespace lhtest
