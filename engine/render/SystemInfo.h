#pragma once

#include <string>

#include "engine/render/RenderTexture.h"

namespace engine {

// The device's graphics and hardware facts, from the settings ("systemInfo.*": deviceModel,
// deviceName, graphicsDeviceName, graphicsMemorySize, systemMemorySize, processorCount,
// operatingSystem, graphicsShaderLevel, supportsImageEffects, supportsRenderTextures, and
// renderTextureFormats, the format names the device can render to: all of them by default).
class SystemInfo {
 public:
  static std::string deviceModel();
  static std::string deviceName();
  static std::string graphicsDeviceName();
  static std::string operatingSystem();
  static int graphicsMemorySize();
  static int systemMemorySize();
  static int processorCount();
  static int graphicsShaderLevel();
  static bool supportsImageEffects();
  static bool supportsRenderTextures();
  static bool supportsRenderTextureFormat(RenderTextureFormat format);
};

}  // namespace engine
