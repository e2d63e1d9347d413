/*
 * Recolours the finished mesh of a graphic, vertex by vertex, blending each colour towards its
 * full-effect form. The setters do not touch the mesh: they call setDirty, which marks the
 * graphics on the same object so that their vertices are rebuilt, with modifyMesh working on the
 * result. It overwrites colours in place, so it relies on a freshly populated mesh; run twice on
 * the same vertices, the effect would add up.
 */
#include "engine/ui/UIEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// Clamping comes before the cast because sepia can exceed 1: white gives a red of 0.393 + 0.769 +
// 0.189 = 1.351, which has to end as 255 and not wrap.
std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The colour under the full effect, channels in [0, 1].
void full(UIEffect::EffectMode mode, float& r, float& g, float& b) {
  switch (mode) {
    case UIEffect::EffectMode::Grayscale: {
      const float l = 0.299f * r + 0.587f * g + 0.114f * b;
      r = g = b = l;
      break;
    }
    case UIEffect::EffectMode::Sepia: {
      // All three sums need the original channels, so the results wait in locals until the last is
      // computed.
      const float sr = 0.393f * r + 0.769f * g + 0.189f * b;
      const float sg = 0.349f * r + 0.686f * g + 0.168f * b;
      const float sb = 0.272f * r + 0.534f * g + 0.131f * b;
      r = sr;
      g = sg;
      b = sb;
      break;
    }
    case UIEffect::EffectMode::Negative:
      r = 1 - r;
      g = 1 - g;
      b = 1 - b;
      break;
    case UIEffect::EffectMode::None:
      break;
  }
}

}  // namespace

void UIEffect::setEffectMode(EffectMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  setDirty();
}

void UIEffect::setEffectFactor(float factor) {
  // Not-a-number is tested apart, since clamp would let it through and it would reach every
  // channel.
  factor = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
  if (factor == factor_) return;
  factor_ = factor;
  setDirty();
}

void UIEffect::modifyMesh(VertexHelper& vh) {
  if (mode_ == EffectMode::None || factor_ == 0) return;
  for (int i = 0; i < vh.currentVertCount(); ++i) {
    UIVertex v = vh.vertex(i);
    const float r0 = v.color.r / 255.0f, g0 = v.color.g / 255.0f, b0 = v.color.b / 255.0f;
    float r = r0, g = g0, b = b0;
    full(mode_, r, g, b);
    // Pure red in greyscale has a luminance of 0.299. At factor 0.5 its red becomes 1 + (0.299 -
    // 1) * 0.5 = 0.6495, stored as 166, and its green 0.1495, stored as 38.
    v.color.r = channel(r0 + (r - r0) * factor_);
    v.color.g = channel(g0 + (g - g0) * factor_);
    v.color.b = channel(b0 + (b - b0) * factor_);
    vh.setVertex(i, v);
  }
}

void UIEffect::setDirty() {
  if (!gameObject()) return;
  for (const auto& c : gameObject()->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->setVerticesDirty();
}

void UIEffect::setEnabledInTree(GameObject& go, bool enabled) {
  go.visit(true, [enabled](const GameObject& g) {
    for (const auto& e : g.getComponents<UIEffect>()) e->setEnabled(enabled);
    return false;
  });
}

void UIEffect::registerType() {
  ComponentRegistry::instance()
      .add<UIEffect>()
      .setter<int>("effectMode",
                   [](UIEffect& e, int m) {
                     // Numbers outside the enum are ignored and the mode stays as it was.
                     if (m >= 0 && m <= 3) e.setEffectMode(static_cast<EffectMode>(m));
                   })
      .setter<float>("effectFactor", [](UIEffect& e, float f) { e.setEffectFactor(f); });
}

}  // namespace engine
