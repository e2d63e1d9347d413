#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

// Covers its rectangle except for a hole over a target element; clicks in the hole pass
// through to what lies below.
class HoleMask : public engine::ComponentOf<HoleMask, engine::Graphic> {
 public:
  std::weak_ptr<engine::RectTransform> _target;
  engine::Vector3 _targetMin{0, 0, 0};
  engine::Vector3 _targetMax{0, 0, 0};
  bool _canRefresh = true;
  std::weak_ptr<engine::RectTransform> _cacheTrans;

  // Uncovers `target` (none: covers everything) and refreshes at once.
  void SetTarget(const std::shared_ptr<engine::RectTransform>& target);

  void awake() override;
  // An authored target is uncovered once the mask starts.
  void start() override;
  void onPopulateMesh(engine::VertexHelper& vh) override;
  bool isRaycastLocationValid(const engine::Vector2& screenPoint) override;

  static void registerType();

 private:
  void refreshView();
  void setBounds(const engine::Vector3& min, const engine::Vector3& max);
};
