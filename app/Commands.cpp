/*
 * Holds the one table of sub-commands, each a name, a summary and the function that runs it. The
 * usage text is built from the same table, so an entry added there also shows up in the help.
 */
#include "app/Commands.h"

#include "app/ApiCommand.h"
#include "app/KeygenCommand.h"
#include "app/PackCommand.h"
#include "app/PublishCommand.h"
#include "app/RunCommand.h"
#include "app/ServeLoader.h"
#include "app/SignCommand.h"
#include "app/SnapshotUpdateCommand.h"
#include "app/SwarmCommand.h"
#include "app/SwarmReportCommand.h"

const std::vector<Command>& commands() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<Command> list = {
      {"run", "boot an app directory and run it", runRun},
      {"keygen", "make a script-signing key and print its pk text", runKeygen},
      {"sign", "sign a tree of .lua sources into .lu modules", runSign},
      {"publish", "build an update server's layout from a content tree", runPublish},
      {"serve", "serve a directory on loopback over HTTP (development)", runServeOnDemand},
      {"api", "print the script API reference", runApi},
      {"pack", "build asset bundles and their manifest from a source tree", runPack},
      {"snapshot-update", "draw the update screen in every language to PNG files",
       runSnapshotUpdate},
      {"swarm", "run many headless players of an app at once (bots, load tests)", runSwarm},
      {"swarm-report", "merge the reports of a swarm's shards", runSwarmReport},
  };
  return list;
}

std::string usageText() {
  std::string s = "usage: luahost COMMAND [OPTIONS]\n\ncommands:\n";
  for (const auto& c : commands()) {
    std::string name = c.name;
    // Summaries start in one column: "run" gets 7 spaces to fill 10. A longer name such as
    // "swarm-report" gets a single space; without that test the unsigned subtraction would wrap to
    // a huge count.
    s += "  " + name + std::string(name.size() < 10 ? 10 - name.size() : 1, ' ') + c.summary + "\n";
  }
  s += "\n'luahost COMMAND --help' describes a command.\n";
  return s;
}
