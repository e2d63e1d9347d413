#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"

namespace engine {
class Material;
}

// The blur both bloom components share: `glow` through pass 0 into a W x H texture, down to
// half size and back up with pass 1, then `source` plus the blurred glow ("_BloomTex") through
// pass 2 into `destination`. Temporaries have no depth buffer and go back to the pool.
struct BloomBlur {
  float bloomAmount = 1;
  float blurAmount = 2;
  float fadeAmount = 0.2f;

  void run(const std::shared_ptr<engine::Material>& material,
           const std::shared_ptr<engine::RenderTexture>& glow,
           const std::shared_ptr<engine::RenderTexture>& source,
           const std::shared_ptr<engine::RenderTexture>& destination, int width, int height,
           engine::RenderTextureFormat format) const;
};
