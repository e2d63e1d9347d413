/*
 * Copies the header's setting constants into one table and returns a read-only view of it, for
 * callers that walk the settings instead of naming them. A key missing from the table still works
 * by name but not in such a walk.
 */
#include "engine/EngineSettingKeys.h"

namespace engine::keys {

std::span<const SettingKey> all() {
  // Static, because the returned span only points at the array. The elements are copies, so match
  // them by name, not by address.
  static constexpr SettingKey kAll[] = {
      kVersion,
      kPlatform,
      kDeviceUniqueIdentifier,
      kSystemLanguage,
      kBatteryLevel,
      kInternetReachability,
      kTargetFrameRate,
      kPersistentDataPath,
      kStreamingAssetsPath,
      kScreenWidth,
      kScreenHeight,
      kSafeArea,
      kScreenWidthNested,
      kScreenHeightNested,
      kScreenDpi,
      kScreenFullScreen,
      kScreenSafeArea,
      kScreenOrientation,
      kQualityNames,
      kQualityLevel,
      kLayers,
      kSortingLayers,
      kShaders,
      kDeviceModel,
      kDeviceName,
      kGraphicsDeviceName,
      kOperatingSystem,
      kSupportsImageEffects,
      kSupportsRenderTextures,
      kRenderTextureFormats,
      kGraphicsMemorySize,
      kSystemMemorySize,
      kProcessorCount,
      kGraphicsShaderLevel,
      kAudioSampleRate,
      kLocalWorkFrames,
      kPeerWorkFrames,
      kRandomSeed,
      kBundleMaxInflatedMiB,
  };
  return kAll;
}

}  // namespace engine::keys
