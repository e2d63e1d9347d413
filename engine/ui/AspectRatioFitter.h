#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Keeps its rectangle at a width / height ratio: one side follows the other, or the rectangle
// fits inside (or covers) its parent's.
class AspectRatioFitter : public ComponentOf<AspectRatioFitter>, public LayoutController {
 public:
  enum class AspectMode {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
  };

  AspectRatioFitter() = default;
  AspectRatioFitter(const AspectRatioFitter& other)
      : ComponentOf<AspectRatioFitter>(other),
        LayoutController(),
        aspectMode_(other.aspectMode_),
        aspectRatio_(other.aspectRatio_) {}

  AspectMode aspectMode() const { return aspectMode_; }
  void setAspectMode(AspectMode mode);
  float aspectRatio() const { return aspectRatio_; }
  // Ratios not above zero are ignored.
  void setAspectRatio(float ratio);
  // Fits the rectangle now.
  void apply();

  void setLayoutHorizontal() override {}
  void setLayoutVertical() override { apply(); }
  void onEnable() override;
  void onDisable() override;

  static void registerType();

 private:
  AspectMode aspectMode_ = AspectMode::None;
  float aspectRatio_ = 1;
  bool applying_ = false;
  RectTransform::Handle ownListener_ = 0;
  RectTransform::Handle parentListener_ = 0;
  std::weak_ptr<RectTransform> own_;
  std::weak_ptr<RectTransform> parent_;
};

}  // namespace engine
