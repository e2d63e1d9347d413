#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Values.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasScaler.h"

// Fits a UI canvas to the screen's aspect ratio when it wakes: the canvas scaler matches the
// height on screens wider than the target, the width otherwise, and the fitter keeps the
// target ratio.
class UIAdapter : public engine::ComponentOf<UIAdapter> {
 public:
  engine::Vector2 target_resolution{0, 0};  // (0, 0): 1334 x 750
  std::weak_ptr<engine::CanvasScaler> _canvas_scaler;
  std::weak_ptr<engine::AspectRatioFitter> _aspect_ratio_fitter;
  float _target_screen_ratio = 0;
  std::weak_ptr<engine::GameObject> _myGameObj;

  void awake() override;

  static void registerType();
};
