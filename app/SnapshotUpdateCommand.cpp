#include "app/SnapshotUpdateCommand.h"

#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "host/AppSettings.h"
#include "snapshot/PictureModule.h"

namespace fs = std::filesystem;

const char* const kSnapshotUpdateHelp =
    "usage: luahost snapshot-update APP_DIR --out DIR [--set KEY=VALUE]...\n"
    "  Draws the update screen of the app in APP_DIR in each of its 21 languages (0, the\n"
    "  system language of the settings, then 1 English to 20 Polish) at three stages: the\n"
    "  version check, a download with the bar half full and its progress line, and the\n"
    "  no-connection dialog. Nothing is downloaded and no server is needed. Writes\n"
    "  DIR/update-08-downloading.png and so on, and DIR/index.html showing them side by side\n"
    "  for review in a browser. The pictures are the size of the screen setting\n"
    "  (screenWidth × screenHeight, 1334 × 750 by default).\n"
    "  --set KEY=VALUE   override a setting (VALUE is JSON if it parses, else text)\n";

int runSnapshotUpdate(const std::vector<std::string>& args) {
  CommandLine cl({"out", "set"}, {"help"});
  std::string error;
  if (!cl.parse(args, &error) || cl.has("help") || cl.positionals().size() != 1 ||
      !cl.value("out")) {
    if (!error.empty()) std::cerr << "luahost snapshot-update: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kSnapshotUpdateHelp;
    return cl.has("help") ? 0 : 2;
  }
  const fs::path appDir = cl.positionals()[0];
  std::error_code ec;
  if (!fs::is_directory(appDir, ec)) {
    std::cerr << "luahost snapshot-update: " << appDir.string() << " is not a directory\n";
    return 1;
  }
  nlohmann::json settings;
  if (!AppSettings::load((appDir / "luahost.json").string(), settings, &error) ||
      !AppSettings::applyOverrides(settings, cl.values("set"), &error)) {
    std::cerr << "luahost snapshot-update: " << error << "\n";
    return 1;
  }
  snapshot::PictureModule* pictures = snapshot::PictureModule::open(&error);
  std::size_t count = 0;
  if (!pictures || !pictures->writeUpdateScreens(AppSettings::toEngine(settings), *cl.value("out"),
                                                 &count, &error)) {
    std::cerr << "luahost snapshot-update: " << error << "\n";
    return 1;
  }
  std::cout << "wrote " << count << " pictures and "
            << (fs::path(*cl.value("out")) / "index.html").string() << "\n";
  return 0;
}
