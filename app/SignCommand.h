#pragma once

#include <string>
#include <vector>

// luahost sign --key KEY.pem [--compile] SRC_DIR OUT_DIR
int runSign(const std::vector<std::string>& args);
extern const char* const kSignHelp;
