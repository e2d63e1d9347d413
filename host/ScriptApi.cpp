/*
 * Keeps named publishers in a vector and runs them against a runtime in the order their names were
 * first added.
 */
#include "host/ScriptApi.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Log.h"

namespace {
// Built on first use, so the list is ready even for a call made during static initialisation.
std::vector<std::pair<std::string, ScriptApi::Publisher>>& publishers() {
  static std::vector<std::pair<std::string, ScriptApi::Publisher>> p;
  return p;
}
}  // namespace

void ScriptApi::add(std::string subsystem, Publisher publish) {
  auto& p = publishers();
  auto it = std::find_if(p.begin(), p.end(), [&](const auto& e) { return e.first == subsystem; });
  if (it != p.end()) {
    // A replacement keeps the original position in the publish order.
    it->second = std::move(publish);
  } else {
    p.emplace_back(std::move(subsystem), std::move(publish));
  }
}

void ScriptApi::publishAll(script::Runtime& rt) {
  // Publishers must not call add() while this loop runs, as growing the vector would invalidate
  // it.
  for (const auto& [name, publish] : publishers()) {
    try {
      publish(rt);
    } catch (const std::exception& e) {
      // A broken publisher must not take the boot down with it; its scripts will fail visibly.
      engine::Log::error("publishing " + name + " to scripts failed: " + e.what());
    }
  }
}

std::vector<std::string> ScriptApi::subsystems() {
  std::vector<std::string> names;
  for (const auto& e : publishers()) names.push_back(e.first);
  return names;
}
