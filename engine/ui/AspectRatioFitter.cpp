/*
 * Keeps a rect at a fixed width to height ratio, either by deriving one side from the other or by
 * sizing it against its parent. While enabled it listens for size changes of its own rect and of
 * the parent, and each one runs apply() again. Settings changed while disabled are only stored,
 * and take effect when onEnable() calls apply().
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

void AspectRatioFitter::setAspectMode(AspectMode mode) {
  aspectMode_ = mode;
  if (isActiveAndEnabled()) apply();
}

void AspectRatioFitter::setAspectRatio(float ratio) {
  // Written as a negated test so that NaN is refused along with 0 and negatives. The old ratio
  // then stays, and no zero gets through to the divisions in apply().
  if (!(ratio > 0)) return;
  aspectRatio_ = ratio;
  if (isActiveAndEnabled()) apply();
}

void AspectRatioFitter::apply() {
  auto rt = own_.lock();
  if (!rt || applying_) return;
  applying_ = true;  // our own change of size calls back
  switch (aspectMode_) {
    case AspectMode::None:
      break;
    case AspectMode::WidthControlsHeight:
      rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / aspectRatio_);
      break;
    case AspectMode::HeightControlsWidth:
      rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                    rt->rect().height * aspectRatio_);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* parent = rt->parentRect();
      const Vector2 parentSize = parent ? parent->size() : Vector2(0, 0);
      Vector2 size = parentSize;
      // True when the parent is wider than the ratio asks. A 400 x 200 parent with ratio 1 gives
      // true: fitting keeps the height for 200 x 200, enveloping keeps the width for 400 x 400.
      const bool widthLimits = parentSize.y * aspectRatio_ < parentSize.x;
      if (widthLimits != (aspectMode_ == AspectMode::FitInParent))
        size.y = parentSize.x / aspectRatio_;
      else
        size.x = parentSize.y * aspectRatio_;
      rt->setAnchorMin({0, 0});
      rt->setAnchorMax({1, 1});
      rt->setAnchoredPosition({0, 0});
      // With the anchors on the parent's corners, the delta is the difference from the parent's
      // size: 200 x 200 inside 400 x 200 gives (-200, 0).
      rt->setSizeDelta(size - parentSize);
      break;
    }
  }
  applying_ = false;
}

void AspectRatioFitter::onEnable() {
  if (!gameObject()) return;
  auto rt = RectTransform::of(*gameObject());
  own_ = rt;
  ownListener_ = rt->addSizeListener([this] { apply(); });
  if (RectTransform* parent = rt->parentRect()) {
    parent_ = std::static_pointer_cast<RectTransform>(parent->shared_from_this());
    parentListener_ = parent->addSizeListener([this] { apply(); });
  }
  apply();
}

void AspectRatioFitter::onDisable() {
  // The listeners capture `this`, so they must not outlast the enabled state. Either rect may
  // already be gone, hence the locks.
  if (auto rt = own_.lock()) rt->removeSizeListener(ownListener_);
  if (auto p = parent_.lock()) p->removeSizeListener(parentListener_);
  own_.reset();
  parent_.reset();
}

void AspectRatioFitter::registerType() {
  ComponentRegistry::instance()
      .add<AspectRatioFitter>()
      .setter<int>("aspectMode",
                   [](AspectRatioFitter& f, int m) {
                     // Other numbers are ignored and the current mode stays.
                     if (m >= 0 && m <= 4) f.setAspectMode(static_cast<AspectMode>(m));
                   })
      .setter<float>("aspectRatio", [](AspectRatioFitter& f, float r) { f.setAspectRatio(r); });
}

}  // namespace engine
