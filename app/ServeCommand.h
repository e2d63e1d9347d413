#pragma once

#include <string>
#include <vector>

// luahost serve: a static file server on loopback, for trying updates during development.
int runServe(const std::vector<std::string>& args);
extern const char* const kServeHelp;

// runServe under a C name, for ServeLoader to find in the module that holds it.
extern "C" int lh_run_serve(const std::vector<std::string>* args);
