#pragma once

#include <string>
#include <vector>

// luahost serve from the module kServeModuleFile beside the executable (the command with its
// HTTP server library), which only this command needs; other runs never map that library.
inline constexpr const char* kServeModuleFile = "luahost-serve.so";
int runServeOnDemand(const std::vector<std::string>& args);
