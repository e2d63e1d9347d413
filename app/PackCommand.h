#pragma once

#include <string>
#include <vector>

// luahost pack --src DIR --out DIR [--manifest NAME] | luahost pack --list BUNDLE
int runPack(const std::vector<std::string>& args);
extern const char* const kPackHelp;
