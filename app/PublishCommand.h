#pragma once

#include <string>
#include <vector>

// luahost publish: builds an update server's layout from a content tree.
int runPublish(const std::vector<std::string>& args);
extern const char* const kPublishHelp;
