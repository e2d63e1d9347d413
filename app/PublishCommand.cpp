/*
 * Checks the options of the publish command, gathers them in one structure and hands that to the
 * publisher, which does all the file work and reports on standard output. A usage mistake or bad
 * number ends with 2 before anything is published; a failed publication ends with 1 and its
 * reason.
 */
#include "app/PublishCommand.h"

#include <iostream>

#include "app/CommandLine.h"
#include "hotupdate/ContentPublisher.h"
#include "hotupdate/WholeNumber.h"

const char* const kPublishHelp =
    "usage: luahost publish --content DIR --out SERVER_DIR --version N --min-version V\n"
    "                       [--game ID] [--visi-size MiB] [--visi-num N] [--app APP_DIR]\n"
    "  Publishes the files below DIR (signed .lu modules, bundles, any data) as content\n"
    "  version N for one platform. SERVER_DIR becomes what the update server serves at\n"
    "  http://<h>/<d>/android_res/ (h and d from the app's configuration module):\n"
    "    v4/m_v_d              the version manifest\n"
    "    info/vjbin<md5>       the file list, named with its own digest\n"
    "    <name><md5>           every file, named with its digest appended\n"
    "  Upload the whole directory; the manifest is written last, so copy it last too.\n"
    "  Files are taken in name order and nothing depends on the clock: the same content\n"
    "  publishes the same bytes. Exits 0 on success, 1 with the reason otherwise (the\n"
    "  manifest in SERVER_DIR is then left as it was).\n"
    "  --version N        the content version (a whole number; devices compare it for\n"
    "                     equality with their own)\n"
    "  --min-version V    oldest application version (up to four numbers, compared with\n"
    "                     version.buildcode) that may take this content; 100 puts the\n"
    "                     server in maintenance, 200 maintenance for all but app 0.0.1\n"
    "  --game ID          game identifier in the manifest (default velto, the only one\n"
    "                     devices accept)\n"
    "  --visi-size MiB    show the progress bar above this many MiB (device default 1)\n"
    "  --visi-num N       show the progress bar above this many files (device default 15)\n"
    "  --app APP_DIR      also write the manifest and list as the app's shipped content\n"
    "                     (APP_DIR/v4/m_v_d, APP_DIR/info/vjbin)\n";

namespace {

// Reads an option as a whole number of at least `min`. On failure it prints the message itself and
// leaves `out` untouched, so callers only need to return. An absent option is read as empty text.
// The wording follows `min`: with 0 it says "of 0 or more", with 1 "above 0".
bool number(const std::string& option, const std::optional<std::string>& text, std::int32_t min,
            std::int32_t* out) {
  auto n = HotUpdate::WholeNumber::parse(text.value_or(""));
  if (!n || *n < min) {
    std::cerr << "luahost publish: --" << option << " takes a whole number"
              << (min > 0 ? " above 0" : " of 0 or more") << ", not '" << text.value_or("")
              << "'\n";
    return false;
  }
  *out = *n;
  return true;
}

}  // namespace

int runPublish(const std::vector<std::string>& args) {
  CommandLine cl(
      {"content", "out", "version", "min-version", "game", "visi-size", "visi-num", "app"},
      {"help"});
  std::string error;
  // Content, output, version and minimum version have no default here, so leaving out any of them
  // shows the help and ends with 2.
  if (!cl.parse(args, &error) || cl.has("help") || !cl.positionals().empty() ||
      !cl.value("content") || !cl.value("out") || !cl.value("version") ||
      !cl.value("min-version")) {
    if (!error.empty()) std::cerr << "luahost publish: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kPublishHelp;
    return cl.has("help") ? 0 : 2;
  }
  HotUpdate::PublishOptions options;
  options.content = *cl.value("content");
  options.out = *cl.value("out");
  // Passed on as text, because an application version may have several parts, such as "1.2.3", and
  // would not pass as a whole number.
  options.minVersion = *cl.value("min-version");
  if (!number("version", cl.value("version"), 0, &options.version)) return 2;
  // From here on the options may be left out; the field then keeps the value PublishOptions starts
  // with.
  if (auto g = cl.value("game")) options.game = *g;
  // Tested for presence first, since `number` would take an absent option as empty text. An
  // explicit 0 is accepted and passed on, which is not the same as leaving the option out.
  if (cl.value("visi-size")) {
    std::int32_t v = 0;
    if (!number("visi-size", cl.value("visi-size"), 0, &v)) return 2;
    options.visiSize = v;
  }
  if (cl.value("visi-num")) {
    std::int32_t v = 0;
    if (!number("visi-num", cl.value("visi-num"), 0, &v)) return 2;
    options.visiNum = v;
  }
  if (auto a = cl.value("app")) options.app = *a;
  // Any result other than 0 is a failure. Its value is not passed on: the exit code is 1 in each
  // case, which keeps 2 for mistakes in the options.
  if (HotUpdate::publishContent(options, std::cout, &error) != 0) {
    std::cerr << "luahost publish: " << error << "\n";
    return 1;
  }
  return 0;
}
