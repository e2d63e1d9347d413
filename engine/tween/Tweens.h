#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Values.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

// The tween shortcuts: one per thing an engine object can animate, each starting a tween of
// it from its current value that plays from the next frame, with the object as its target
// (so that kill(target) finds it). A tween whose object is destroyed dies quietly.
class Tweens {
 public:
  // Any value through a getter and a setter.
  template <class T>
  static std::shared_ptr<Tweener<T>> to(typename Tweener<T>::Getter get,
                                        typename Tweener<T>::Setter set, T end, float duration,
                                        typename Tweener<T>::Alive alive = {}) {
    auto t = Tweener<T>::make(std::move(get), std::move(set), end, duration, std::move(alive));
    TweenManager::add(t);
    return t;
  }
  static std::shared_ptr<Sequence> sequence() { return Sequence::make(); }

  static std::shared_ptr<Tweener<Vector3>> move(Transform& t, Vector3 end, float duration,
                                                bool snapping = false);
  static std::shared_ptr<Tweener<Vector3>> localMove(Transform& t, Vector3 end, float duration,
                                                     bool snapping = false);
  static std::shared_ptr<Tweener<Vector3>> scale(Transform& t, Vector3 end, float duration);
  static std::shared_ptr<Tweener<Vector3>> scale(Transform& t, float end, float duration) {
    return scale(t, Vector3(end, end, end), duration);
  }
  // Euler angles in degrees; each axis turns the short way round.
  static std::shared_ptr<Tweener<Vector3>> rotate(Transform& t, Vector3 end, float duration);
  static std::shared_ptr<Tweener<Vector3>> localRotate(Transform& t, Vector3 end, float duration);
  static std::shared_ptr<Tweener<Vector2>> anchorPos(RectTransform& r, Vector2 end, float duration,
                                                     bool snapping = false);
  static std::shared_ptr<Tweener<Vector2>> sizeDelta(RectTransform& r, Vector2 end, float duration,
                                                     bool snapping = false);
  static std::shared_ptr<Tweener<Color>> color(Graphic& g, Color end, float duration);
  static std::shared_ptr<Tweener<float>> fade(Graphic& g, float endAlpha, float duration);
  static std::shared_ptr<Tweener<float>> fade(CanvasGroup& g, float endAlpha, float duration);

  // A material's float or colour property; M has getFloat/setFloat(name) and
  // getColor/setColor(name), and the tween dies with the material.
  template <class M>
  static std::shared_ptr<Tweener<float>> materialFloat(const std::shared_ptr<M>& m,
                                                       std::string property, float end,
                                                       float duration) {
    std::weak_ptr<M> w = m;
    auto t = to<float>([w, property] { return w.lock()->getFloat(property); },
                       [w, property](const float& v) { w.lock()->setFloat(property, v); }, end,
                       duration, [w] { return !w.expired(); });
    t->setTarget(m.get());
    return t;
  }
  template <class M>
  static std::shared_ptr<Tweener<Color>> materialColor(const std::shared_ptr<M>& m,
                                                       std::string property, Color end,
                                                       float duration) {
    std::weak_ptr<M> w = m;
    auto t = to<Color>([w, property] { return w.lock()->getColor(property); },
                       [w, property](const Color& v) { w.lock()->setColor(property, v); }, end,
                       duration, [w] { return !w.expired(); });
    t->setTarget(m.get());
    return t;
  }

  // Whether the object (a component or any Object) is still there.
  static std::function<bool()> aliveWhile(Object& o);
};

}  // namespace engine
