#pragma once

#include <string>
#include <vector>

// luahost keygen --out KEY.pem: a fresh signing key; prints the `pk` setting text.
int runKeygen(const std::vector<std::string>& args);
extern const char* const kKeygenHelp;
