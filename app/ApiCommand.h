#pragma once

#include <string>
#include <vector>

// luahost api [--format markdown|lua]: the published script surface.
int runApi(const std::vector<std::string>& args);
extern const char* const kApiHelp;
