#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"

namespace engine {

class RectTransform;

// The root of a UI tree. A screen-space overlay canvas at the root of its scene takes the whole
// screen: its rectangle is the screen size divided by the scale factor, its pivot the screen's
// centre and its scale the scale factor, so that world space below it is screen pixels. It follows
// the screen when the screen changes. Camera mode is placed like an overlay (no camera here);
// world-space and nested canvases keep the rectangle they are given.
class Canvas : public ComponentOf<Canvas> {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Canvases with a higher order are drawn, and hit, in front.
  int sortingOrder = 0;

  float scaleFactor() const { return scaleFactor_; }
  // Values not above zero are ignored; the rectangle follows at once.
  void setScaleFactor(float factor);
  bool isRootCanvas() const;
  // The outermost canvas above (or at) this object.
  Canvas* rootCanvas() const;
  // Drives the rectangle from the screen now (done by itself when the screen or scale changes).
  void fitToScreen();

  // Enabled canvases, in the order they were enabled.
  static std::vector<std::shared_ptr<Canvas>> active();
  // Runs pending layout rebuilds and mesh rebuilds now.
  static void forceUpdateCanvases();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  static void registerType();

 private:
  bool drivesRect() const;
  // The first tap on a root canvas that cannot click (no event system, no raycaster) says so.
  void warnIfTapsCannotClick();
  bool warnedNoEventSystem_ = false;
  bool warnedNoRaycaster_ = false;
  float scaleFactor_ = 1;
  int fittedWidth_ = 0;
  int fittedHeight_ = 0;
  float fittedScale_ = 0;
};

}  // namespace engine
