#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace {

int dispatch(const std::vector<std::string>& args) {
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The commands report their own failures; anything that still escapes is one line, not an
  // abort.
  try {
    return dispatch(args);
  } catch (const std::exception& e) {
    std::cerr << "luahost: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "luahost: unexpected failure\n";
  }
  return 1;
}
