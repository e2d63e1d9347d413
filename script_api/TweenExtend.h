/*
 * Declares a component whose public fields, filled through the names registerType publishes, pick
 * and tune one effect that enabling or pointer events then start. TransitionIn and TransitionOut
 * are virtual, so a subclass can replace the press response while the event handlers stay the
 * same.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

// A press effect (shrink while pressed) or a looping entrance effect (colour or anchored
// position) for a UI element, on the tweening package.
class TweenExtend : public engine::ComponentOf<TweenExtend>,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler,
                    public engine::DeselectHandler {
 public:
  // These numbers are what registerType's integer setter receives, so renumbering would change
  // which effect existing scene data selects.
  enum TransitionType : std::int32_t { Scale = 0, Color = 10, AnchorPos = 20 };

  TransitionType PressTransitionType = Scale;
  std::weak_ptr<engine::GameObject> TargetObj;  // none: this object
  std::weak_ptr<engine::RectTransform> _myRectTrans;
  bool AutoScale = false;
  engine::Ease ScaleEase = engine::Ease::Linear;
  // Both are absolute local scales for all three axes, not factors on the current one: by default
  // a press goes to 0.8 and a release to 1.
  float TransitionScale_Up = 1;
  float TransitionScale_Down = 0.8f;
  float TransitionDuration = 0.3f;
  bool ColLoop = false;
  float ColDuration = 0.5f;
  engine::Ease ColEase = engine::Ease::Linear;
  engine::Color BeginCol{1, 1, 1, 1};
  engine::Color EndCol{1, 1, 1, 1};
  bool AnchorLoop = false;
  float AnchorDuration = 0.5f;
  engine::Ease AnchorEase = engine::Ease::Linear;
  engine::Vector2 BeginAnchorPos{0, 0};
  engine::Vector2 EndAnchorPos{0, 0};
  std::vector<std::weak_ptr<engine::Graphic>> _graphics;

  std::shared_ptr<engine::RectTransform> MyRectTrans();
  const std::vector<std::weak_ptr<engine::Graphic>>& Graphics();

  virtual void TransitionIn();
  virtual void TransitionOut();

  void onEnable() override;
  // The looping entrance stops with the element; onEnable starts it again.
  void onDisable() override;
  void onDestroy() override;
  void onPointerDown(engine::PointerEventData& data) override;
  void onPointerUp(engine::PointerEventData& data) override;
  void onDeselect(engine::BaseEventData& data) override;

  static void registerType();

 private:
  engine::GameObject* target() const;
  void stopLoops();
  // Kept apart from _graphics because an empty list is also a finished result.
  bool graphicsCached_ = false;
  std::vector<std::weak_ptr<engine::Tween>> loops_;
};
