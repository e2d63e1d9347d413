#pragma once

#include <string>
#include <vector>

// luahost run APP_DIR [...]: boots an app directory and drives it frame by frame.
int runRun(const std::vector<std::string>& args);
extern const char* const kRunHelp;
