#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << usageText();
    return args.empty() ? 2 : 0;
  }
  for (const auto& c : commands()) {
    if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::cerr << "luahost: unknown command '" << args[0] << "'\n" << usageText();
  return 2;
}
