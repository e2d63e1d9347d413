/*
 * Answers device queries from the settings, with a built-in fallback for each key. Settings are
 * looked up on every call, so nothing here holds state.
 */
#include "engine/render/SystemInfo.h"

#include "engine/Application.h"

namespace engine {

namespace {

const Settings& settings() { return Application::settings(); }

// The setting is read as a long long and narrowed, so values need to fit an int.
int intSetting(const char* key, long long fallback) {
  return static_cast<int>(settings().getInt(key, fallback));
}

}  // namespace

std::string SystemInfo::deviceModel() {
  return settings().getString("systemInfo.deviceModel", "luahost headless");
}
std::string SystemInfo::deviceName() {
  return settings().getString("systemInfo.deviceName", "luahost");
}
std::string SystemInfo::graphicsDeviceName() {
  return settings().getString("systemInfo.graphicsDeviceName", "luahost headless renderer");
}
std::string SystemInfo::operatingSystem() {
  return settings().getString("systemInfo.operatingSystem", "Linux");
}
int SystemInfo::graphicsMemorySize() { return intSetting("systemInfo.graphicsMemorySize", 1024); }
int SystemInfo::systemMemorySize() { return intSetting("systemInfo.systemMemorySize", 4096); }
int SystemInfo::processorCount() { return intSetting("systemInfo.processorCount", 4); }
int SystemInfo::graphicsShaderLevel() { return intSetting("systemInfo.graphicsShaderLevel", 45); }
bool SystemInfo::supportsImageEffects() {
  return settings().getBool("systemInfo.supportsImageEffects", true);
}
bool SystemInfo::supportsRenderTextures() {
  return settings().getBool("systemInfo.supportsRenderTextures", true);
}

// The general switch comes first: with render textures off, no format is supported whatever the
// list says. Without an array each format passes, but an empty array refuses them all. Entries
// that are not strings are skipped, and the rest must equal formatName() exactly.
bool SystemInfo::supportsRenderTextureFormat(RenderTextureFormat format) {
  if (!supportsRenderTextures()) return false;
  const nlohmann::json list = settings().get("systemInfo.renderTextureFormats");
  if (!list.is_array()) return true;
  for (const auto& e : list)
    if (e.is_string() && e.get<std::string>() == formatName(format)) return true;
  return false;
}

}  // namespace engine
