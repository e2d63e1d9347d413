#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A colour effect on the graphic of its object, applied to the graphic's mesh: each vertex
// colour moves towards its grey (luminance), sepia or negative form by effectFactor (0 leaves it,
// 1 is the full effect; alpha is kept). Enabling, disabling or changing a field through the
// setters rebuilds the mesh, so a disabled effect leaves the graphic as it was drawn.
class UIEffect : public ComponentOf<UIEffect>, public MeshModifier {
 public:
  enum class EffectMode : std::int32_t { None = 0, Grayscale = 1, Sepia = 2, Negative = 3 };

  EffectMode effectMode() const { return mode_; }
  void setEffectMode(EffectMode mode);
  float effectFactor() const { return factor_; }
  // Clamped to [0, 1].
  void setEffectFactor(float factor);

  void modifyMesh(VertexHelper& vh) override;
  void onEnable() override { setDirty(); }
  void onDisable() override { setDirty(); }

  // Enables or disables every UIEffect on `go` and all its descendants, inactive ones too.
  static void setEnabledInTree(GameObject& go, bool enabled);

  static void registerType();

 private:
  void setDirty();
  EffectMode mode_ = EffectMode::Grayscale;
  float factor_ = 1;
};

}  // namespace engine
