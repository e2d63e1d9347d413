/*
 * Prints what the host publishes to scripts, or checks it for gaps. Usage mistakes and the
 * settings table are dealt with before any subsystem starts. Everything else starts the
 * subsystems, publishes them into a fresh runtime and reads the answer from that runtime's
 * registry. The exit code is 2 for a usage mistake, 1 when a subsystem does not start or the check
 * finds a gap.
 */
#include "app/ApiCommand.h"

#include <iostream>

#include "app/CommandLine.h"
#include "app/SceneReference.h"
#include "boot/DefaultScenes.h"
#include "host/SettingKeys.h"
#include "host/Subsystems.h"
#include "script/ApiDoc.h"
#include "script/Runtime.h"

const char* const kApiHelp =
    "usage: luahost api [--format markdown|lua|scene|settings] [--check]\n"
    "  Prints every type the host publishes to scripts: as a Markdown reference (default),\n"
    "  or as Lua language-server annotations to put beside a game's sources. --format scene\n"
    "  prints instead every component type a scene or template file may name, with its\n"
    "  fields and the JSON each takes ($ref, $asset and enum names included); --format\n"
    "  settings prints the table of every setting (Markdown).\n"
    "  --check prints instead every published member without a description or parameter\n"
    "  names (with --format scene: every scene field without a form), and fails when there\n"
    "  is one.\n";

int runApi(const std::vector<std::string>& args) {
  CommandLine cl({"format"}, {"help", "check"});
  std::string error;
  std::string format = "markdown";
  if (cl.parse(args, &error) && cl.value("format")) format = *cl.value("format");
  if (!error.empty() || cl.has("help") || !cl.positionals().empty() ||
      (format != "markdown" && format != "lua" && format != "scene" && format != "settings")) {
    if (!error.empty()) std::cerr << "luahost api: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kApiHelp;
    return cl.has("help") ? 0 : 2;
  }
  // The settings table needs no runtime, so it is printed without starting anything. With --check
  // this branch is passed over, and the settings format then checks the script registry just as
  // markdown and lua do.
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
  // The components a run registers besides the subsystems' (the UI, the boot's own).
  if (format == "scene") DefaultScenes::registerAll();
  // Gaps go to standard output, one a line, and a single one is enough for exit code 1. An empty
  // result prints nothing and gives 0.
  if (cl.has("check")) {
    const std::vector<std::string> missing =
        format == "scene" ? undocumentedSceneFields() : script::undocumented(rt.registry());
    for (const std::string& line : missing) std::cout << line << "\n";
    return missing.empty() ? 0 : 1;
  }
  if (format == "scene") {
    std::cout << sceneReference(rt.registry());
    return 0;
  }
  // Only markdown and lua get this far, since the scene and settings formats have returned by now.
  std::cout << (format == "lua" ? script::luaAnnotations(rt.registry())
                                : script::markdownReference(rt.registry()));
  return 0;
}
