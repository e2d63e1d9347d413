#pragma once

#include <cstdint>
#include <memory>

#include "engine/AssetBundle.h"

namespace Core::Resource {

// A loaded bundle and how many takers hold it (may go below 0 when a dependency is released
// more often than it was counted).
struct AssetBundleInfo {
  std::shared_ptr<engine::AssetBundle> mAssetBundle;
  std::int32_t mReferencedCount = 0;
};

}  // namespace Core::Resource
