/*
 * Turns the screen size or dpi into a scale factor for the Canvas on the same object.
 * computeScale() only calculates from its arguments and the settings; apply() feeds it the current
 * screen and passes the result on. Since apply() runs on enable and on each update, changed
 * settings and a resized screen need no notification.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::computeScale(float screenWidth, float screenHeight, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ConstantPhysicalSize:
      // At 192 dpi against a unit dpi of 96 the scale is 2; a dpi not above zero falls back to 1.
      return dpi > 0 && physicalUnitsDpi > 0 ? dpi / physicalUnitsDpi : 1;
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // Keeps the divisions and logarithms below within their domain; the negated tests catch NaN as
  // well.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screenWidth > 0) ||
      !(screenHeight > 0))
    return 1;
  const float kx = screenWidth / referenceResolution.x;
  const float ky = screenHeight / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // For 1600 x 600 against 800 x 600, kx is 2 and ky is 1: Expand takes 1, Shrink takes 2.
      return std::min(kx, ky);
    case ScreenMatchMode::Shrink:
      return std::max(kx, ky);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending in log space keeps a 2x wider and a 2x taller screen symmetric.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(kx);
  const float logH = std::log2(ky);
  // With kx 2, ky 0.5 and match 0.5 the logs are 1 and -1, their middle is 0 and the scale is 1; a
  // plain average would give 1.25.
  return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::apply() {
  if (!gameObject()) return;
  auto canvas = gameObject()->getComponent<Canvas>();
  if (!canvas) return;
  const float f = computeScale(static_cast<float>(Screen::width()),
                               static_cast<float>(Screen::height()), Screen::dpi());
  // setScaleFactor() refits the canvas even for an equal value, so this test spares a refit on
  // every update.
  if (f != canvas->scaleFactor()) canvas->setScaleFactor(f);
}

void CanvasScaler::onEnable() { apply(); }
void CanvasScaler::update() { apply(); }

void CanvasScaler::registerType() {
  ComponentRegistry::instance()
      .add<CanvasScaler>()
      .setter<int>("uiScaleMode",
                   [](CanvasScaler& s, int m) {
                     if (m >= 0 && m <= 2) s.uiScaleMode = static_cast<ScaleMode>(m);
                   })
      .field("scaleFactor", &CanvasScaler::scaleFactor)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .setter<int>("screenMatchMode",
                   [](CanvasScaler& s, int m) {
                     if (m >= 0 && m <= 2) s.screenMatchMode = static_cast<ScreenMatchMode>(m);
                   })
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

}  // namespace engine
