#pragma once

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {

// Sets the scale factor of the canvas on its object from the screen size: constant (its own
// scaleFactor), or the screen against a reference resolution, matching width, height or a blend
// of both in log space (0 width, 1 height), or expanding / shrinking to fit.
class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;
  float physicalUnitsDpi = 96;  // ConstantPhysicalSize: the dpi at which the scale is 1

  // The factor for a screen of this size.
  float computeScale(float screenWidth, float screenHeight, float dpi) const;
  // Applies the factor to the canvas now.
  void apply();

  void onEnable() override;
  void update() override;

  static void registerType();
};

}  // namespace engine
