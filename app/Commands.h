#pragma once

#include <string>
#include <vector>

// The sub-commands of the luahost executable.
struct Command {
  const char* name;
  const char* summary;
  int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& commands();
std::string usageText();
