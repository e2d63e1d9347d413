#include "app/ApiCommand.h"

#include <iostream>

#include "app/CommandLine.h"
#include "host/SettingKeys.h"
#include "host/Subsystems.h"
#include "script/ApiDoc.h"
#include "script/Runtime.h"

const char* const kApiHelp =
    "usage: luahost api [--format markdown|lua|settings] [--check]\n"
    "  Prints every type the host publishes to scripts: as a Markdown reference (default),\n"
    "  or as Lua language-server annotations to put beside a game's sources; `settings`\n"
    "  prints instead the table of every setting (Markdown).\n"
    "  --check prints instead every published member without a description or parameter\n"
    "  names, and fails when there is one.\n";

int runApi(const std::vector<std::string>& args) {
  CommandLine cl({"format"}, {"help", "check"});
  std::string error;
  std::string format = "markdown";
  if (cl.parse(args, &error) && cl.value("format")) format = *cl.value("format");
  if (!error.empty() || cl.has("help") || !cl.positionals().empty() ||
      (format != "markdown" && format != "lua" && format != "settings")) {
    if (!error.empty()) std::cerr << "luahost api: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kApiHelp;
    return cl.has("help") ? 0 : 2;
  }
  if (format == "settings" && !cl.has("check")) {
    std::cout << SettingKeys::table();
    return 0;
  }
  auto& subsystems = Subsystems::linked();
  if (const auto& why = subsystems.start()) {
    std::cerr << "luahost api: " << *why << "\n";
    return 1;
  }
  script::Runtime rt;
  subsystems.publishAll(rt);
  if (cl.has("check")) {
    const std::vector<std::string> missing = script::undocumented(rt.registry());
    for (const std::string& line : missing) std::cout << line << "\n";
    return missing.empty() ? 0 : 1;
  }
  std::cout << (format == "lua" ? script::luaAnnotations(rt.registry())
                                : script::markdownReference(rt.registry()));
  return 0;
}
