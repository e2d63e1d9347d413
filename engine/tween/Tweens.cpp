#include "engine/tween/Tweens.h"

#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// `e` moved by whole turns so that each axis is within half a turn of `toward`.
Vector3 nearestTurn(Vector3 e, const Vector3& toward) {
  // For example, 350 toward 10 differs by 340, so it becomes -10 and the tween covers 20 degrees
  // instead of 340.
  for (int i = 0; i < 3; ++i) {
    while (e[i] - toward[i] > 180) e[i] -= 360;
    while (e[i] - toward[i] < -180) e[i] += 360;
  }
  return e;
}

// The object as a T, for getters and setters that run only while it lives.
template <class T>
T& self(Object* o) {
  return static_cast<T&>(*o);
}

// The getter and setter hold the object by plain pointer: a tweener calls them only right
// after its liveness check said yes, on the main thread, where nothing can destroy the object
// in between. Locking a weak pointer in each of them cost two atomic updates per value.
template <class V, class Get, class Set>
std::shared_ptr<Tweener<V>> tweenOf(Object& o, V end, float duration, Get get, Set set) {
  Object* raw = &o;
  auto t = Tweens::to<V>([raw, get] { return get(raw); }, [raw, set](const V& v) { set(raw, v); },
                         end, duration, Tweens::aliveWhile(o));
  t->setTarget(&o);
  return t;
}

}  // namespace

std::function<bool()> Tweens::aliveWhile(Object& o) {
  // Asked every frame by every tween: a look at the count, not a lock of the weak pointer.
  // The object cannot go between the look and the use (both on the main thread).
  std::weak_ptr<Object> w = o.shared_from_this();
  Object* raw = &o;
  return [w, raw] { return !w.expired() && !raw->isDestroyed(); };
}

// All three axes are written at each step, so a position set elsewhere during the tween is
// overwritten.
std::shared_ptr<Tweener<Vector3>> Tweens::move(Transform& t, Vector3 end, float duration,
                                               bool snapping) {
  auto tw = tweenOf<Vector3>(
      t, end, duration, [](auto& w) { return self<Transform>(w).position(); },
      [](auto& w, const Vector3& v) { self<Transform>(w).setPosition(v); });
  tw->setSnapping(snapping);
  return tw;
}

std::shared_ptr<Tweener<Vector3>> Tweens::localMove(Transform& t, Vector3 end, float duration,
                                                    bool snapping) {
  auto tw = tweenOf<Vector3>(
      t, end, duration, [](auto& w) { return self<Transform>(w).localPosition(); },
      [](auto& w, const Vector3& v) { self<Transform>(w).setLocalPosition(v); });
  tw->setSnapping(snapping);
  return tw;
}

std::shared_ptr<Tweener<Vector3>> Tweens::scale(Transform& t, Vector3 end, float duration) {
  return tweenOf<Vector3>(
      t, end, duration, [](auto& w) { return self<Transform>(w).localScale(); },
      [](auto& w, const Vector3& v) { self<Transform>(w).setLocalScale(v); });
}

// The start is shifted by whole turns, not the end, so the tween still finishes on the angles
// asked for.
std::shared_ptr<Tweener<Vector3>> Tweens::rotate(Transform& t, Vector3 end, float duration) {
  return tweenOf<Vector3>(
      t, end, duration,
      [end](auto& w) { return nearestTurn(self<Transform>(w).eulerAngles(), end); },
      [](auto& w, const Vector3& v) { self<Transform>(w).setEulerAngles(v); });
}

std::shared_ptr<Tweener<Vector3>> Tweens::localRotate(Transform& t, Vector3 end, float duration) {
  return tweenOf<Vector3>(
      t, end, duration,
      [end](auto& w) { return nearestTurn(self<Transform>(w).localEulerAngles(), end); },
      [](auto& w, const Vector3& v) { self<Transform>(w).setLocalEulerAngles(v); });
}

std::shared_ptr<Tweener<Vector2>> Tweens::anchorPos(RectTransform& r, Vector2 end, float duration,
                                                    bool snapping) {
  auto tw = tweenOf<Vector2>(
      r, end, duration, [](auto& w) { return self<RectTransform>(w).anchoredPosition(); },
      [](auto& w, const Vector2& v) { self<RectTransform>(w).setAnchoredPosition(v); });
  tw->setSnapping(snapping);
  return tw;
}

std::shared_ptr<Tweener<Vector2>> Tweens::sizeDelta(RectTransform& r, Vector2 end, float duration,
                                                    bool snapping) {
  auto tw = tweenOf<Vector2>(
      r, end, duration, [](auto& w) { return self<RectTransform>(w).sizeDelta(); },
      [](auto& w, const Vector2& v) { self<RectTransform>(w).setSizeDelta(v); });
  tw->setSnapping(snapping);
  return tw;
}

// Alpha is mixed along with the other channels, so this and a fade() on the same graphic overwrite
// each other's alpha.
std::shared_ptr<Tweener<Color>> Tweens::color(Graphic& g, Color end, float duration) {
  return tweenOf<Color>(
      g, end, duration, [](auto& w) { return self<Graphic>(w).color(); },
      [](auto& w, const Color& v) { self<Graphic>(w).setColor(v); });
}

std::shared_ptr<Tweener<float>> Tweens::fade(Graphic& g, float endAlpha, float duration) {
  return tweenOf<float>(
      g, endAlpha, duration, [](auto& w) { return self<Graphic>(w).color().a; },
      [](auto& w, const float& a) {
        // The colour is read afresh at each step and only its alpha replaced, so changes made to
        // the other channels meanwhile are kept.
        Graphic& gr = self<Graphic>(w);
        Color c = gr.color();
        c.a = a;
        gr.setColor(c);
      });
}

std::shared_ptr<Tweener<float>> Tweens::fade(CanvasGroup& g, float endAlpha, float duration) {
  return tweenOf<float>(
      g, endAlpha, duration, [](auto& w) { return self<CanvasGroup>(w).alpha; },
      [](auto& w, const float& a) { self<CanvasGroup>(w).alpha = a; });
}

}  // namespace engine
