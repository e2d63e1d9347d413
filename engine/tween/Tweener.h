#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "engine/Values.h"
#include "engine/tween/Tween.h"

namespace engine {

// How the values a tweener animates are mixed and snapped.
namespace tweenvalue {

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector4 lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
inline Color lerp(const Color& a, const Color& b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

inline float add(float a, float b) { return a + b; }
inline Vector2 add(const Vector2& a, const Vector2& b) { return a + b; }
inline Vector3 add(const Vector3& a, const Vector3& b) { return a + b; }
inline Vector4 add(const Vector4& a, const Vector4& b) { return a + b; }
inline Color add(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float sub(float a, float b) { return a - b; }
inline Vector2 sub(const Vector2& a, const Vector2& b) { return a - b; }
inline Vector3 sub(const Vector3& a, const Vector3& b) { return a - b; }
inline Vector4 sub(const Vector4& a, const Vector4& b) { return a - b; }
inline Color sub(const Color& a, const Color& b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

inline float snap(float v) { return std::round(v); }
inline Vector2 snap(const Vector2& v) { return glm::round(v); }
inline Vector3 snap(const Vector3& v) { return glm::round(v); }
inline Vector4 snap(const Vector4& v) { return glm::round(v); }
inline Color snap(const Color& c) { return c; }  // colour channels live in 0..1

}  // namespace tweenvalue

// A tween of one value from where it is when the delay ends (or a given start) to an end
// value, read and written through a getter and a setter. `alive` says whether the target is
// still there; when it says no the tween dies quietly.
template <class T>
class Tweener : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  using Alive = std::function<bool()>;

  static std::shared_ptr<Tweener> make(Getter get, Setter set, T end, float duration,
                                       Alive alive = {}) {
    return std::shared_ptr<Tweener>(
        new Tweener(std::move(get), std::move(set), end, duration, std::move(alive)));
  }

  // Starts from `start` instead of the current value.
  Tweener& from(T start) {
    start_ = start;
    fixedStart_ = true;
    return *this;
  }
  double duration() const override { return duration_; }
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }
  // Changes the end value; a running tween heads there from its start.
  void changeEndValue(T end) {
    endGiven_ = end;
    end_ = started() ? (relative_ ? tweenvalue::add(start_, end) : end) : end;
  }

 protected:
  Tweener(Getter get, Setter set, T end, float duration, Alive alive)
      : get_(std::move(get)),
        set_(std::move(set)),
        alive_(std::move(alive)),
        end_(end),
        endGiven_(end),
        duration_(std::isfinite(duration) && duration > 0 ? duration : 0) {}

  bool startup() override {
    if (alive_ && !alive_()) return false;
    if (!fixedStart_) start_ = get_();
    if (relative_) end_ = tweenvalue::add(start_, endGiven_);
    started_ = true;
    return true;
  }
  bool render(double t, bool) override {
    if (alive_ && !alive_()) return false;
    const float u = duration_ > 0 ? static_cast<float>(t / duration_) : 1.f;
    T v = tweenvalue::lerp(start_, end_, Easing::evaluate(ease(), u));
    if (snapping()) v = tweenvalue::snap(v);
    set_(v);
    return true;
  }
  void onLoopIncrement() override {
    const T step = tweenvalue::sub(end_, start_);
    start_ = end_;
    end_ = tweenvalue::add(end_, step);
  }
  bool started() const { return started_; }

 private:
  Getter get_;
  Setter set_;
  Alive alive_;
  T start_{};
  T end_;
  T endGiven_;
  double duration_;
  bool fixedStart_ = false;
  bool started_ = false;
};

}  // namespace engine
