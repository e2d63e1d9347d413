/*
 * Turns shader names into shared Shader objects and property names into small integer ids. A
 * lookup tries the cache first, then merges the built-in table with the settings list, and caches
 * what it finds. The property table has its own lock and outlives a reset, while the cache and the
 * global properties are cleared by it.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/EngineSettingKeys.h"

namespace engine {

namespace {

struct Known {
  std::string_view name;
  int passes;
};

// Shaders every build of the game has.
constexpr std::array<Known, 6> kBuiltIn = {{
    {"Standard", 1},
    {"Unlit/Texture", 1},
    {"Sprites/Default", 1},
    {"UI/Default", 1},
    {"Hidden/BlitCopy", 1},
    {"Hidden/Internal-Colored", 1},
}};

// The transparent comparator lets a string_view be looked up without building a std::string.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& found() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> m;
  return m;
}

struct PropertyIds {
  std::map<std::string, int, std::less<>> byName;
  std::vector<std::string> names;
  std::mutex mutex;
};

// Allocated once and never deleted, so ids still resolve while other statics are being destroyed.
PropertyIds& propertyIds() {
  static PropertyIds* ids = new PropertyIds();
  return *ids;
}

}  // namespace

Shader::Shader(std::string name, int passes, bool supported)
    : Object(std::move(name)), passes_(std::max(1, passes)), supported_(supported) {}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& cache = found();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  int passes = 0;
  bool supported = true;
  // Zero passes means "no such shader" from here on; a built-in match raises it to 1.
  for (const Known& k : kBuiltIn)
    if (k.name == name) passes = k.passes;
  const nlohmann::json list = Application::settings().get(keys::kShaders.name);
  if (list.is_array()) {
    for (const auto& e : list) {
      if (e.is_string() && e.get<std::string>() == name) {
        passes = std::max(passes, 1);
      } else if (e.is_object() && e.value("name", std::string()) == name) {
        const auto p = e.find("passes");
        // A record overrides the built-in count, and a later record overrides an earlier one.
        // {"name": "Standard", "passes": 0} therefore makes the lookup return null.
        passes = p != e.end() && p->is_number_integer() ? p->get<int>() : 1;
        const auto s = e.find("supported");
        supported = s == e.end() || !s->is_boolean() || s->get<bool>();
      }
    }
  }
  // Misses are not cached, so a name added to the settings later can still be found.
  if (passes <= 0) return nullptr;
  auto shader = std::make_shared<Shader>(std::string(name), passes, supported);
  cache.emplace(std::string(name), shader);
  return shader;
}

int Shader::propertyToID(std::string_view name) {
  PropertyIds& ids = propertyIds();
  std::lock_guard lock(ids.mutex);
  if (auto it = ids.byName.find(name); it != ids.byName.end()) return it->second;
  // The id is the name's index in `names`, so the first name gets 0; both containers must grow
  // under the same lock to stay in step.
  const int id = static_cast<int>(ids.names.size());
  ids.names.emplace_back(name);
  ids.byName.emplace(std::string(name), id);
  return id;
}

std::string Shader::idToName(int id) {
  PropertyIds& ids = propertyIds();
  std::lock_guard lock(ids.mutex);
  if (id < 0 || id >= static_cast<int>(ids.names.size())) return {};
  return ids.names[static_cast<std::size_t>(id)];
}

ShaderProperties& Shader::globals() {
  static ShaderProperties g;
  return g;
}

void Shader::reset() {
  found().clear();
  globals().clear();
}

}  // namespace engine
