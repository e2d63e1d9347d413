/*
 * Fits a root canvas's rectangle to the screen, tracks which canvases are enabled, and warns when
 * taps cannot click. fitToScreen records the screen size and scale it worked from; lateUpdate
 * compares the current values with that record and refits when one differs, while awake and
 * setScaleFactor call it directly. onEnable and onDisable edit a shared list of weak pointers,
 * which active prunes before handing out owning pointers.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GraphicRebuilder.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Weak: an engine reset drops objects without disabling them.
std::vector<std::weak_ptr<Canvas>>& enabledCanvases() {
  static std::vector<std::weak_ptr<Canvas>> list;
  return list;
}

}  // namespace

std::vector<std::shared_ptr<Canvas>> Canvas::active() {
  auto& list = enabledCanvases();
  // Expired entries must go first: the loop below locks the rest without a null check.
  std::erase_if(list, [](const std::weak_ptr<Canvas>& w) {
    auto c = w.lock();
    return !c || c->isDestroyed() || !c->isActiveAndEnabled();
  });
  std::vector<std::shared_ptr<Canvas>> out;
  for (const auto& w : list) out.push_back(w.lock());
  return out;
}

void Canvas::forceUpdateCanvases() {
  LayoutRebuilder::rebuildPending();
  GraphicRebuilder::rebuildPending();
}

void Canvas::setScaleFactor(float factor) {
  // Written as a negation so that NaN is refused along with zero and negatives. A factor set
  // before the canvas has an object is only stored, and the next fit uses it.
  if (!(factor > 0)) return;
  scaleFactor_ = factor;
  if (gameObject()) fitToScreen();
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  // Goes all the way up instead of stopping at the first canvas found, so the last match is the
  // outermost; with none above, the result is this canvas.
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent()) {
    if (auto c = t->gameObject()->getComponent<Canvas>()) root = c.get();
  }
  return const_cast<Canvas*>(root);
}

bool Canvas::drivesRect() const {
  return renderMode != RenderMode::WorldSpace && transform() && !transform()->parent();
}

void Canvas::fitToScreen() {
  if (!gameObject()) return;
  auto rt = RectTransform::of(*gameObject());
  // Recorded before the drivesRect test, so that a nested or world-space canvas does not look out
  // of date to lateUpdate every frame.
  fittedWidth_ = Screen::width();
  fittedHeight_ = Screen::height();
  fittedScale_ = scaleFactor_;
  if (!drivesRect()) return;
  const float w = static_cast<float>(fittedWidth_);
  const float h = static_cast<float>(fittedHeight_);
  transform()->setLocalRotation(Quaternion(1, 0, 0, 0));
  transform()->setLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
  // With both anchors on one point, the size delta is the whole size. On a 1920 x 1080 screen at
  // scale 2 the rectangle is 960 x 540, centred at (960, 540), and the local scale brings it back
  // to 1920 x 1080.
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({0, 0});
  rt->setPivot({0.5f, 0.5f});
  rt->setAnchoredPosition({w / 2, h / 2});
  rt->setSizeDelta({w / scaleFactor_, h / scaleFactor_});
}

void Canvas::awake() { fitToScreen(); }

void Canvas::onEnable() {
  auto& list = enabledCanvases();
  // Keeps a canvas from being listed twice. Since onDisable removes the entry, enabling again
  // moves the canvas to the end.
  for (const auto& w : list)
    if (w.lock().get() == this) return;
  list.push_back(std::static_pointer_cast<Canvas>(shared_from_this()));
}

void Canvas::onDisable() {
  std::erase_if(enabledCanvases(), [this](const std::weak_ptr<Canvas>& w) {
    auto c = w.lock();
    return !c || c.get() == this;
  });
}

void Canvas::lateUpdate() {
  if (Screen::width() != fittedWidth_ || Screen::height() != fittedHeight_ ||
      scaleFactor_ != fittedScale_)
    fitToScreen();
  warnIfTapsCannotClick();
}

void Canvas::warnIfTapsCannotClick() {
  // Each flag is set only when its own warning is logged, so a canvas that has both parts goes on
  // being checked and still reports one that disappears later.
  if (warnedNoEventSystem_ && warnedNoRaycaster_) return;
  if (!isRootCanvas() || !gameObject()) return;
  bool pressed = Input::getMouseButtonDown(0);
  for (const Touch& t : Input::touches()) pressed = pressed || t.phase == TouchPhase::Began;
  if (!pressed) return;
  // A tap reaches a button only through an event system and the raycaster of its canvas;
  // without them it does nothing, which is hard to see from a game. Said once per canvas.
  const std::string name = "Canvas \"" + gameObject()->name() + "\"";
  if (!EventSystem::current() && !warnedNoEventSystem_) {
    warnedNoEventSystem_ = true;
    Log::warning(name +
                 ": a tap clicks nothing: no EventSystem is enabled; add an object with an "
                 "EventSystem (Engine.EventSystems.EventSystem, or {\"type\": \"EventSystem\"} "
                 "in the scene)");
  }
  if (!gameObject()->getComponent<GraphicRaycaster>() && !warnedNoRaycaster_) {
    warnedNoRaycaster_ = true;
    Log::warning(name +
                 ": a tap clicks nothing on it: it has no GraphicRaycaster; add one to its "
                 "object (AddComponent(Engine.UI.GraphicRaycaster), or {\"type\": "
                 "\"GraphicRaycaster\"} in the scene)");
  }
}

void Canvas::registerType() {
  ComponentRegistry::instance()
      .add<Canvas>()
      .setter<int>("renderMode",
                   [](Canvas& c, int m) {
                     // An integer outside the enum is dropped, leaving the mode as it was.
                     if (m >= 0 && m <= 2) c.renderMode = static_cast<RenderMode>(m);
                   })
      .field("sortingOrder", &Canvas::sortingOrder)
      .setter<float>("scaleFactor", [](Canvas& c, float f) { c.setScaleFactor(f); });
}

}  // namespace engine
