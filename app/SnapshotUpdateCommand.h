#pragma once

#include <string>
#include <vector>

// luahost snapshot-update APP_DIR --out DIR: the update screen in every language, as pictures.
int runSnapshotUpdate(const std::vector<std::string>& args);
extern const char* const kSnapshotUpdateHelp;
