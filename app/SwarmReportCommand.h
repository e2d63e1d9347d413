#pragma once

#include <string>
#include <vector>

// luahost swarm-report --out FILE.json [--junit FILE.xml] REPORT.json...: merges the reports
// of a swarm's shards.
int runSwarmReport(const std::vector<std::string>& args);
