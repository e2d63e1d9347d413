#include "app/ServeLoader.h"

#include <iostream>

#include "host/LoadableModule.h"

int runServeOnDemand(const std::vector<std::string>& args) {
  std::string error;
  void* entry = host::loadModuleEntry(kServeModuleFile, "lh_run_serve", &error);
  if (!entry) {
    std::cerr << "luahost serve: " << error << "\n";
    return 1;
  }
  using Run = int (*)(const std::vector<std::string>*);
  return reinterpret_cast<Run>(entry)(&args);
}
