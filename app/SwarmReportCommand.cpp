/*
 * Folds the shard reports named on the command line into one SwarmReport and writes it as JSON
 * and, when asked, as JUnit. Each file is read, parsed, converted and merged before the next is
 * opened, and the first failure among these steps ends the command with 2 before an output file is
 * touched. Bots that failed or went unreported do not stop the writing; they only turn the exit
 * code to 1.
 */
#include "app/SwarmReportCommand.h"

#include <fstream>
#include <iostream>

#include "app/CommandLine.h"
#include "app/SwarmReport.h"
#include "engine/BoundedJson.h"
#include "engine/FileText.h"

const char* const kSwarmReportHelp =
    "usage: luahost swarm-report --out FILE.json [--junit FILE.xml] REPORT.json...\n"
    "  Merges the reports that the shards of one swarm wrote (luahost swarm --shard K/M\n"
    "  --report ...) into one report, and one JUnit file. Exits 0 when every bot of the\n"
    "  swarm is reported and passed, 1 when one failed or no shard reported it, 2 on a\n"
    "  usage error or a report that cannot be read.\n";

namespace {

constexpr std::size_t kMaxReportBytes = 256u << 20;

int usage(const std::string& error) {
  if (!error.empty()) std::cerr << "luahost swarm-report: " << error << "\n";
  std::cerr << kSwarmReportHelp;
  return 2;
}

}  // namespace

int runSwarmReport(const std::vector<std::string>& args) {
  CommandLine cl({"out", "junit"}, {"help"});
  std::string error;
  if (!cl.parse(args, &error)) return usage(error);
  if (cl.has("help")) {
    std::cout << kSwarmReportHelp;
    return 0;
  }
  if (!cl.value("out") || cl.positionals().empty()) return usage("--out and one report at least");
  SwarmReport merged;
  for (const auto& path : cl.positionals()) {
    const auto text = engine::FileText::read(path, kMaxReportBytes, &error);
    if (!text) {
      std::cerr << "luahost swarm-report: cannot read " << path << ": " << error << "\n";
      return 2;
    }
    const auto j = engine::BoundedJson::parse(*text, &error);
    std::optional<SwarmReport> one;
    // A parse failure is noticed through error, so j is converted only while error is empty;
    // otherwise one stays empty and the branch below reports it.
    if (error.empty()) one = SwarmReport::fromJson(j, &error);
    if (!one || !merged.merge(*one, &error)) {
      std::cerr << "luahost swarm-report: " << path << ": " << error << "\n";
      return 2;
    }
  }
  // Both texts are built before the first file is opened. Without --junit its path is empty and
  // that entry is skipped.
  for (const auto& [path, text] : {std::pair{cl.value("out"), merged.toJson().dump(2) + "\n"},
                                   std::pair{cl.value("junit"), merged.toJUnit()}}) {
    if (!path) continue;
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out << text;
    // Also catches a file that could not be opened, as the stream then stays failed.
    if (!out.flush()) {
      std::cerr << "luahost swarm-report: cannot write " << *path << "\n";
      return 2;
    }
  }
  const auto missing = merged.missing();
  std::cout << "swarm-report: " << merged.results.size() << " of " << merged.bots
            << " bots reported, " << merged.failed() << " failed";
  if (!missing.empty()) std::cout << ", " << missing.size() << " missing";
  std::cout << std::endl;
  return merged.failed() || !missing.empty() ? 1 : 0;
}
