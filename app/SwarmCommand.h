#pragma once

#include <string>
#include <vector>

// luahost swarm APP_DIR --bots N [...] -- [run options]: many headless players at once.
int runSwarm(const std::vector<std::string>& args);
