/*
 * Builds a mesh that covers the rectangle around an open box, and refuses clicks that fall inside
 * the target. start and SetTarget lead to refreshView, which measures the target in the mask's
 * local space and hands the box to setBounds; a changed box marks the graphic dirty so that
 * onPopulateMesh runs again. Two zero corners mean that there is no hole. awake has to come first,
 * because it stores the rectangle used as the measuring space.
 */
#include "ui/HoleMask.h"

#include <algorithm>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace {

bool sameVector(const engine::Vector3& a, const engine::Vector3& b) {
  const engine::Vector3 d = a - b;
  // The limit applies to the squared distance: 0.000005 apart gives 2.5e-11 and counts as equal,
  // 0.00002 apart gives 4e-10 and does not.
  return glm::dot(d, d) < 9.9999994e-11f;
}

bool isZero(const engine::Vector3& v) { return sameVector(v, {0, 0, 0}); }

// The box around `target` and its active descendant rectangles, in `root`'s local space.
void relativeBounds(engine::RectTransform& root, engine::GameObject& target, engine::Vector3& min,
                    engine::Vector3& max) {
  constexpr float big = std::numeric_limits<float>::max();
  // The box starts inside out, so the first corner replaces both ends.
  min = {big, big, big};
  max = {-big, -big, -big};
  bool any = false;
  for (const auto& rt : target.getComponentsInChildren<engine::RectTransform>()) {
    engine::Vector3 corners[4];
    rt->getWorldCorners(corners);
    for (const auto& world : corners) {
      const engine::Vector3 local = root.transform()->inverseTransformPoint(world);
      min = glm::min(min, local);
      max = glm::max(max, local);
      any = true;
    }
  }
  if (!any) min = max = {0, 0, 0};
}

}  // namespace

void HoleMask::awake() {
  if (gameObject()) _cacheTrans = engine::RectTransform::of(*gameObject());
}

void HoleMask::start() { refreshView(); }

void HoleMask::SetTarget(const std::shared_ptr<engine::RectTransform>& target) {
  _target = target;
  _canRefresh = true;
  refreshView();
}

void HoleMask::refreshView() {
  // The flag allows one measurement: it begins true for start, and SetTarget raises it again.
  if (!_canRefresh) return;
  _canRefresh = false;
  auto target = _target.lock();
  auto root = _cacheTrans.lock();
  if (!target || !target->gameObject() || !root) {
    setBounds({0, 0, 0}, {0, 0, 0});
    return;
  }
  engine::Vector3 min, max;
  relativeBounds(*root, *target->gameObject(), min, max);
  setBounds(min, max);
}

void HoleMask::setBounds(const engine::Vector3& min, const engine::Vector3& max) {
  if (sameVector(min, _targetMin) && sameVector(max, _targetMax)) return;
  _targetMin = min;
  _targetMax = max;
  setAllDirty();
}

void HoleMask::onPopulateMesh(engine::VertexHelper& vh) {
  if (isZero(_targetMin) && isZero(_targetMax)) {
    Graphic::onPopulateMesh(vh);
    return;
  }
  vh.clear();
  engine::RectTransform* rt = rectTransform();
  if (!rt) return;
  const engine::Color32 c = engine::Color32::from(color());
  const engine::Rect& r = rt->rect();
  const float w = r.width, h = r.height;
  const engine::Vector2 p = rt->pivot();
  // Entries 0 to 3 are the outer corners clockwise from the top left, relative to the pivot: width
  // 200 and pivot 0.5 give x from -100 to 100. Entries 4 to 7 are the hole's corners in the same
  // order.
  const engine::Vector2 corners[8] = {
      {-p.x * w, (1 - p.y) * h},    {(1 - p.x) * w, (1 - p.y) * h}, {(1 - p.x) * w, -p.y * h},
      {-p.x * w, -p.y * h},         {_targetMin.x, _targetMax.y},   {_targetMax.x, _targetMax.y},
      {_targetMax.x, _targetMin.y}, {_targetMin.x, _targetMin.y},
  };
  for (const auto& v : corners) {
    engine::UIVertex vert;
    vert.position = {v.x, v.y, 0};
    vert.color = c;
    vh.addVert(vert);
  }
  // Two triangles each for the top, right, bottom and left bands. None joins hole corners alone,
  // which is what leaves the box open.
  static constexpr int kTriangles[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                           {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
  for (const auto& t : kTriangles) vh.addTriangle(t[0], t[1], t[2]);
}

bool HoleMask::isRaycastLocationValid(const engine::Vector2& screenPoint) {
  auto target = _target.lock();
  if (!target || !target->gameObject()) return true;
  // Overlay canvas: world space is screen pixels, so the point is tested in the target's plane.
  const engine::Vector3 local =
      target->transform()->inverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  const engine::Rect& r = target->rect();
  const bool inside =
      local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
  return !inside;
}

void HoleMask::registerType() {
  auto b = engine::ComponentRegistry::instance().add<HoleMask>();
  addGraphicFields(b);
  b.field("_target", &HoleMask::_target);
}
