/*
 * Places marker elements on the panel from their records and animates the container that holds
 * them. SetPoint keeps no state, while SetFocus keeps its two tweens so that the next focus can
 * stop them.
 */
#include "map/minimap/MinimapUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace XMiniMap {

void MinimapUI::SetPoint(const MapPoint& point) {
  auto obj = point.renderObj.lock();
  if (!obj) return;
  switch (point.lastState) {
    case InVisible:
    case FreshState::Delete:
      obj->setActive(false);
      return;
    case Visible:
      obj->setActive(true);
      break;
    // Neither state touches the active flag, so a hidden marker stays hidden until Visible.
    case Create:
    case Update:
      break;
    default:
      return;
  }
  auto rt = obj->getComponent<engine::RectTransform>();
  if (!rt) return;
  rt->setAnchoredPosition({point.convertPos.x, point.convertPos.z});
  engine::Vector3 local = obj->transform().localPosition();
  local.z = 0;
  obj->transform().setLocalPosition(local);
  // World yaw becomes rotation in the panel plane with the sign turned: 90 degrees gives z -90.
  obj->transform().setLocalEulerAngles({0, 0, -point.worldRot.y});
}

void MinimapUI::SetFocus(const engine::Vector3& AnchorPos, float XTimes) {
  for (auto* t : {&tweenerScale, &tweenerPos}) {
    if (*t) (*t)->pause();
    t->reset();
  }
  auto rt = addNodeTrans.lock();
  if (!rt || !rt->transform()) return;
  engine::Transform& tr = *rt->transform();
  engine::TweenManager::kill(rt.get());
  engine::TweenManager::kill(&tr);
  // The completion callbacks hold a weak reference, so they do not keep the panel alive.
  std::weak_ptr<MinimapUI> self = std::static_pointer_cast<MinimapUI>(shared_from_this());
  tweenerScale = engine::Tweens::scale(tr, XTimes, 1);
  tweenerScale->onComplete([self] {
    if (auto s = self.lock()) s->tweenerScale.reset();
  });
  // The offset grows with the container's scale, so focusing (30, -20) at 2 times moves the
  // container to (-60, 40).
  tweenerPos = engine::Tweens::localMove(tr, -AnchorPos * XTimes, 1, false);
  tweenerPos->onComplete([self] {
    if (auto s = self.lock()) s->tweenerPos.reset();
  });
}

void MinimapUI::registerType() {
  engine::ComponentRegistry::instance().add<MinimapUI>().field("addNodeTrans",
                                                               &MinimapUI::addNodeTrans);
}

}  // namespace XMiniMap
