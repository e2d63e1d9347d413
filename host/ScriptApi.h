#pragma once

#include <functional>
#include <string>
#include <vector>

#include "script/Runtime.h"

// Everything the host publishes to scripts, as a list of publishers that each subsystem adds
// to once at start-up; every fresh runtime gets all of them at boot, and `luahost api`
// documents the same surface.
class ScriptApi {
 public:
  using Publisher = std::function<void(script::Runtime&)>;
  // Adds (or, under the same name, replaces) a subsystem's publisher.
  static void add(std::string subsystem, Publisher publish);
  static void publishAll(script::Runtime& rt);
  static std::vector<std::string> subsystems();
};
