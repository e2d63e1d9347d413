#pragma once

#include <cstdint>

namespace Core::Resource {

// Kinds of asset request. The manager only tells Scene (the bundle, no assets) from the rest.
enum class LoadABType : std::int32_t {
  GameObj = 0,
  Scene = 1,
  AssetBundle = 2,
  Obj = 3,
  Manifest = 4
};

}  // namespace Core::Resource
