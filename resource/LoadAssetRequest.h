#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "resource/LoadABType.h"

namespace Core::Resource {

using AssetList = std::vector<std::shared_ptr<engine::Asset>>;

// One pending request for assets of one bundle.
struct LoadAssetRequest {
  std::string abName;
  std::vector<std::string> assetNames;
  bool needAllAssets = false;
  std::function<void(const AssetList&)> sharpFunc;  // cleared once called
  LoadABType loadABType = LoadABType::GameObj;
  // Called instead when the bundle cannot be made available (the request is dropped).
  std::function<void()> onFailed;
};

}  // namespace Core::Resource
