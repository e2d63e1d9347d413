/*
 * Sets up the canvas in awake: it compares the target's width / height with the screen's, finds or
 * adds a scaler and a fitter, and gives both the same choice of leading side.
 */
#include "ui/UIAdapter.h"

#include "engine/ComponentRegistry.h"
#include "engine/Screen.h"

void UIAdapter::awake() {
  if (!gameObject()) return;
  _myGameObj = gameObject()->shared();
  if (target_resolution == engine::Vector2(0, 0)) target_resolution = {1334, 750};
  // 1334 / 750 is about 1.779; a target height of 0 gives 0 instead of dividing by zero.
  _target_screen_ratio = target_resolution.y != 0 ? target_resolution.x / target_resolution.y : 0;

  auto scaler = gameObject()->getComponent<engine::CanvasScaler>();
  if (!scaler) scaler = gameObject()->addComponent<engine::CanvasScaler>();
  auto fitter = gameObject()->getComponent<engine::AspectRatioFitter>();
  if (!fitter) fitter = gameObject()->addComponent<engine::AspectRatioFitter>();
  _canvas_scaler = scaler;
  _aspect_ratio_fitter = fitter;

  const float screen = engine::Screen::height() > 0
                           ? static_cast<float>(engine::Screen::width()) /
                                 static_cast<float>(engine::Screen::height())
                           : 0;
  // Against 1.779, a 2436 x 1125 screen (2.165) is wider, so height leads; 1024 x 768 (1.333) is
  // not, so width does. A screen height of 0 counts as ratio 0 and also picks width.
  const bool wider = _target_screen_ratio < screen;
  if (scaler) {
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = target_resolution;
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = wider ? 1.0f : 0.0f;
    scaler->apply();
  }
  if (fitter) {
    fitter->setAspectRatio(_target_screen_ratio);
    fitter->setAspectMode(wider ? engine::AspectRatioFitter::AspectMode::HeightControlsWidth
                                : engine::AspectRatioFitter::AspectMode::WidthControlsHeight);
  }
}

void UIAdapter::registerType() {
  engine::ComponentRegistry::instance().add<UIAdapter>().field("target_resolution",
                                                               &UIAdapter::target_resolution);
}
