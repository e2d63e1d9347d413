/*
 * Plays one of three tweens on a target object, as PressTransitionType selects. Colour and
 * anchored position start in onEnable from their begin values, as does scale when AutoScale is
 * set; otherwise pointer and deselect events drive scale through TransitionIn and TransitionOut.
 * Endless tweens are remembered in loops_, which stopLoops empties when the component is disabled
 * or destroyed. target() decides what these paths act on.
 */
#include "script_api/TweenExtend.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

// An expired TargetObj falls back to this component's own object, just like one never set. The raw
// pointer owns nothing, so callers use it at once and check it for null.
engine::GameObject* TweenExtend::target() const {
  if (auto t = TargetObj.lock()) return t.get();
  return gameObject();
}

std::shared_ptr<engine::RectTransform> TweenExtend::MyRectTrans() {
  auto rt = _myRectTrans.lock();
  // Looked up again while the cached pointer is empty or expired, so a target without a
  // RectTransform is searched on each call and yields null.
  if (!rt) {
    if (engine::GameObject* t = target()) rt = t->getComponent<engine::RectTransform>();
    _myRectTrans = rt;
  }
  return rt;
}

const std::vector<std::weak_ptr<engine::Graphic>>& TweenExtend::Graphics() {
  if (!graphicsCached_) {
    // Set before the search, so an empty result is cached too; graphics added or activated later
    // are not picked up.
    graphicsCached_ = true;
    // Active below the target by their own flags: while the target is being activated its
    // children may not read as active in the hierarchy yet.
    if (engine::GameObject* t = target())
      for (auto& g : t->getComponentsInChildren<engine::Graphic>(true)) {
        bool active = true;
        for (engine::Transform* x = g->transform(); x; x = x->parent()) {
          if (!x->gameObject()->activeSelf()) active = false;
          // The walk ends at the target after testing its flag, so ancestors above it don't count.
          // With target > A (off) > B, a graphic on B is dropped because of A.
          if (x == &t->transform()) break;
        }
        if (active) _graphics.push_back(g);
      }
  }
  return _graphics;
}

void TweenExtend::onEnable() {
  engine::GameObject* t = target();
  if (!t) return;
  switch (PressTransitionType) {
    case Scale:
      if (AutoScale) {
        t->transform().setLocalScale({TransitionScale_Up, TransitionScale_Up, TransitionScale_Up});
        engine::Tweens::scale(t->transform(), TransitionScale_Down, TransitionDuration)
            ->setEase(ScaleEase);
      }
      break;
    case AnchorPos:
      if (auto rt = MyRectTrans()) {
        // A tween left from an earlier enable would fight the new one over the position, so it
        // goes before the start value is set.
        engine::TweenManager::kill(rt.get());
        rt->setAnchoredPosition(BeginAnchorPos);
        auto tw = engine::Tweens::anchorPos(*rt, EndAnchorPos, AnchorDuration, false);
        tw->setEase(AnchorEase);
        if (AnchorLoop) {
          // Minus one repeats without end, so the tween is kept in loops_ for stopLoops to kill.
          tw->setLoops(-1, engine::LoopType::Yoyo);
          loops_.push_back(tw);
        }
      }
      break;
    case Color:
      for (const auto& w : Graphics()) {
        auto g = w.lock();
        if (!g) continue;
        engine::TweenManager::kill(g.get());
        g->setColor(BeginCol);
        auto tw = engine::Tweens::color(*g, EndCol, ColDuration);
        tw->setEase(ColEase);
        if (ColLoop) {
          tw->setLoops(-1, engine::LoopType::Yoyo);
          loops_.push_back(tw);
        }
      }
      break;
  }
}

// Finite tweens are not in loops_ and are left running; an expired entry is passed over.
void TweenExtend::stopLoops() {
  for (const auto& w : loops_)
    if (auto tw = w.lock()) tw->kill();
  loops_.clear();
}

void TweenExtend::onDisable() { stopLoops(); }
void TweenExtend::onDestroy() { stopLoops(); }

void TweenExtend::TransitionIn() {
  if (PressTransitionType != Scale || AutoScale) return;
  if (engine::GameObject* t = target())
    engine::Tweens::scale(t->transform(), TransitionScale_Down, TransitionDuration);
}

void TweenExtend::TransitionOut() {
  if (PressTransitionType != Scale || AutoScale) return;
  if (engine::GameObject* t = target())
    engine::Tweens::scale(t->transform(), TransitionScale_Up, TransitionDuration);
}

void TweenExtend::onPointerDown(engine::PointerEventData&) { TransitionIn(); }
void TweenExtend::onPointerUp(engine::PointerEventData&) { TransitionOut(); }
void TweenExtend::onDeselect(engine::BaseEventData&) { TransitionOut(); }

// The enum setters cast the stored number as it is: 10 picks Color, while 5 would match no case
// and play nothing.
void TweenExtend::registerType() {
  engine::ComponentRegistry::instance()
      .add<TweenExtend>()
      .setter<int>(
          "PressTransitionType",
          [](TweenExtend& t, int v) { t.PressTransitionType = static_cast<TransitionType>(v); })
      .field("TargetObj", &TweenExtend::TargetObj)
      .field("AutoScale", &TweenExtend::AutoScale)
      .setter<int>("ScaleEase",
                   [](TweenExtend& t, int v) { t.ScaleEase = static_cast<engine::Ease>(v); })
      .field("TransitionScale_Up", &TweenExtend::TransitionScale_Up)
      .field("TransitionScale_Down", &TweenExtend::TransitionScale_Down)
      .field("TransitionDuration", &TweenExtend::TransitionDuration)
      .field("ColLoop", &TweenExtend::ColLoop)
      .field("ColDuration", &TweenExtend::ColDuration)
      .setter<int>("ColEase",
                   [](TweenExtend& t, int v) { t.ColEase = static_cast<engine::Ease>(v); })
      .field("BeginCol", &TweenExtend::BeginCol)
      .field("EndCol", &TweenExtend::EndCol)
      .field("AnchorLoop", &TweenExtend::AnchorLoop)
      .field("AnchorDuration", &TweenExtend::AnchorDuration)
      .setter<int>("AnchorEase",
                   [](TweenExtend& t, int v) { t.AnchorEase = static_cast<engine::Ease>(v); })
      .field("BeginAnchorPos", &TweenExtend::BeginAnchorPos)
      .field("EndAnchorPos", &TweenExtend::EndAnchorPos);
}
