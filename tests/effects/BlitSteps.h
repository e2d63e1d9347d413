#pragma once

#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace effectstest {

// What a blit did, in a form tests compare: pass, sizes of source and destination (0 x 0 for
// none or the screen).
struct Step {
  int pass, srcW, srcH, dstW, dstH;
  bool operator==(const Step&) const = default;
};

// The blits through a material: the effects' work, not the cameras' own draws.
inline std::vector<engine::BlitRecord> effectBlits() {
  std::vector<engine::BlitRecord> out;
  for (const engine::BlitRecord& b : engine::Graphics::blits())
    if (b.material) out.push_back(b);
  return out;
}

inline std::vector<Step> steps(const std::vector<engine::BlitRecord>& blits) {
  std::vector<Step> out;
  for (const engine::BlitRecord& b : blits)
    out.push_back({b.pass, b.source ? b.source->width() : 0, b.source ? b.source->height() : 0,
                   b.destination ? b.destination->width() : 0,
                   b.destination ? b.destination->height() : 0});
  return out;
}

}  // namespace effectstest
