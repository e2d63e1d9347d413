/*
 * Answers questions about the device from the application settings rather than from hardware. Each
 * call reads the settings again, so a changed value shows at once. Most queries return one
 * setting; the render texture format check combines a flag with a list.
 */
#include "engine/render/SystemInfo.h"

#include "engine/Application.h"
#include "engine/EngineSettingKeys.h"

namespace engine {

namespace {

const Settings& settings() { return Application::settings(); }

// Narrows the setting's whole number to int, so values must fit that range.
int intSetting(const SettingKey& key) { return static_cast<int>(settings().whole(key)); }

}  // namespace

std::string SystemInfo::deviceModel() { return settings().text(keys::kDeviceModel); }
std::string SystemInfo::deviceName() { return settings().text(keys::kDeviceName); }
std::string SystemInfo::graphicsDeviceName() { return settings().text(keys::kGraphicsDeviceName); }
std::string SystemInfo::operatingSystem() { return settings().text(keys::kOperatingSystem); }
int SystemInfo::graphicsMemorySize() { return intSetting(keys::kGraphicsMemorySize); }
int SystemInfo::systemMemorySize() { return intSetting(keys::kSystemMemorySize); }
int SystemInfo::processorCount() { return intSetting(keys::kProcessorCount); }
int SystemInfo::graphicsShaderLevel() { return intSetting(keys::kGraphicsShaderLevel); }
bool SystemInfo::supportsImageEffects() { return settings().flag(keys::kSupportsImageEffects); }
bool SystemInfo::supportsRenderTextures() { return settings().flag(keys::kSupportsRenderTextures); }

bool SystemInfo::supportsRenderTextureFormat(RenderTextureFormat format) {
  // The general flag wins over the list: with it off, no format is supported.
  if (!supportsRenderTextures()) return false;
  const nlohmann::json list = settings().get(keys::kRenderTextureFormats.name);
  // No array means no restriction, whereas an empty array supports nothing. Entries must equal
  // formatName() exactly, and those that are not strings are skipped.
  if (!list.is_array()) return true;
  for (const auto& e : list)
    if (e.is_string() && e.get<std::string>() == formatName(format)) return true;
  return false;
}

}  // namespace engine
