/*
 * Fades a float or colour over time by writing a new value each frame. Each public call ends up
 * building a setter around a weak pointer and an alive check, then starts the shared fade
 * coroutine with both. The coroutine runs the check before each write, and most setters rely on
 * that. FadeToColor and the float fades leave the last written value in place, while FadeColor and
 * FadeColorImage put the source back at the end.
 */
#include "script_api/FadeWaper.h"

#include <algorithm>

#include "effects/Vortex.h"
#include "engine/Time.h"
#include "engine/render/Material.h"

namespace {

// Linear blend: s of 0 gives a and 1 gives b. For example, a = 2, b = 6 and s = 0.25 give 1.5 +
// 1.5 = 3.
float mix(float a, float b, float s) { return s * b + (1 - s) * a; }
engine::Color mix(const engine::Color& a, const engine::Color& b, float s) {
  return {mix(a.r, b.r, s), mix(a.g, b.g, s), mix(a.b, b.b, s), mix(a.a, b.a, s)};
}

// Maps 0..255 to 0..1, so 51 becomes 0.2. The float divisor keeps the division from truncating.
engine::Color toColor(FadeWaper::Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Gone once released, or (for engine objects) destroyed.
template <class T>
std::function<bool()> aliveWhile(const std::shared_ptr<T>& p) {
  // The check must not own the target, or a running fade would keep it alive.
  std::weak_ptr<T> w = p;
  return [w] {
    auto s = w.lock();
    if (!s) return false;
    // A target that is not an engine::Object gives null here and counts as alive for as long as
    // something holds it.
    auto* o = dynamic_cast<const engine::Object*>(s.get());
    return !o || !o->isDestroyed();
  };
}

}  // namespace

// Eases in and out: the slope is zero at both ends. An input of 0.25 gives 0.1875 - 0.03125 =
// 0.15625, and 0.5 gives 0.5. Inputs outside 0..1 are clamped first.
float FadeWaper::smoothstep(float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  return 3 * u * u - 2 * u * u * u;
}

// Parameters are taken by value because the coroutine lives on across frames, after the caller's
// arguments are gone. Here t is the share of the duration that has passed, not seconds.
template <class V>
engine::Routine FadeWaper::fade(std::function<bool()> alive, std::function<void(const V&)> apply,
                                float duration, V source, V target, bool backToSource) {
  if (!alive()) co_return;
  float t = 0;
  while (true) {
    // Checked again on each pass, since the target can go away during the wait. It must stay
    // directly before the write: the material and image setters use the locked pointer without
    // testing it.
    if (!alive()) co_return;
    // The first write is the source itself, at t = 0. Fading 0 to 1 over 0.5 s with frames of
    // 0.125 s, the next writes are 0.15625 and 0.5.
    apply(mix(source, target, smoothstep(t)));
    co_await engine::nextFrame();
    // A zero (or negative) duration ends after one frame, whatever that frame's length.
    t = duration > 0 ? t + static_cast<float>(engine::Time::deltaTime()) / duration : 1;
    if (t >= 1) {
      // The wait has passed since the last check, so the target is tested once more before the
      // source is restored.
      if (backToSource && alive()) apply(source);
      co_return;
    }
  }
}

void FadeWaper::FadeCameraVortex(const std::shared_ptr<engine::Camera>& camera, float duration,
                                 float source, float target) {
  // A missing, destroyed or detached camera is ignored; otherwise the game object overload does
  // the work.
  if (!camera || camera->isDestroyed() || !camera->gameObject()) return;
  FadeCameraVortex(camera->gameObject()->shared(), duration, source, target);
}

void FadeWaper::FadeCameraVortex(const std::shared_ptr<engine::GameObject>& camera, float duration,
                                 float source, float target) {
  if (!camera) return;
  // A component implementing VortexEffect takes precedence; the Vortex component is tried only
  // when there is none. With neither, the call does nothing.
  std::shared_ptr<VortexEffect> effect = camera->getComponent<VortexEffect>();
  if (!effect) {
    // The engine's own vortex image effect.
    auto vortex = camera->getComponent<Vortex>();
    if (!vortex) return;
    std::weak_ptr<Vortex> w = vortex;
    startRoutine(fade<float>(
        aliveWhile(vortex),
        [w](const float& v) {
          if (auto p = w.lock()) p->angle = v;
        },
        duration, source, target, false));
    return;
  }
  std::weak_ptr<VortexEffect> w = effect;
  startRoutine(fade<float>(
      aliveWhile(effect),
      [w](const float& v) {
        if (auto p = w.lock()) p->setAngle(v);
      },
      duration, source, target, false));
}

// One body serves both material types, which only need a setFloat taking a name and a value. The
// name is copied into the setter because later frames use it after this call has returned.
template <class M>
void FadeWaper::fadeFloat(const std::shared_ptr<M>& material, const std::string& floatName,
                          float duration, float source, float target) {
  if (!material) return;
  std::weak_ptr<M> w = material;
  startRoutine(fade<float>(
      aliveWhile(material), [w, floatName](const float& v) { w.lock()->setFloat(floatName, v); },
      duration, source, target, false));
}

// The colour counterpart of fadeFloat; backToSource decides whether the source is written again
// when the time is up.
template <class M>
void FadeWaper::fadeColor(const std::shared_ptr<M>& material, const std::string& colorName,
                          float duration, const engine::Color& source, const engine::Color& target,
                          bool backToSource) {
  if (!material) return;
  std::weak_ptr<M> w = material;
  startRoutine(fade<engine::Color>(
      aliveWhile(material),
      [w, colorName](const engine::Color& v) { w.lock()->setColor(colorName, v); }, duration,
      source, target, backToSource));
}

void FadeWaper::FadeToFloat(const std::shared_ptr<FadeMaterial>& material,
                            const std::string& floatName, float duration, float source,
                            float target) {
  fadeFloat(material, floatName, duration, source, target);
}

void FadeWaper::FadeToFloat(const std::shared_ptr<engine::Material>& material,
                            const std::string& floatName, float duration, float source,
                            float target) {
  fadeFloat(material, floatName, duration, source, target);
}

void FadeWaper::FadeToColor(const std::shared_ptr<FadeMaterial>& material,
                            const std::string& colorName, float duration, Color32 source,
                            Color32 target) {
  // The colours are converted once, before the fade, so the blending works on floats rather than
  // on 0..255 steps.
  fadeColor(material, colorName, duration, toColor(source), toColor(target), false);
}

void FadeWaper::FadeToColor(const std::shared_ptr<engine::Material>& material,
                            const std::string& colorName, float duration, Color32 source,
                            Color32 target) {
  fadeColor(material, colorName, duration, toColor(source), toColor(target), false);
}

void FadeWaper::FadeColor(const std::shared_ptr<FadeMaterial>& material,
                          const std::string& colorName, float duration, const engine::Color& source,
                          const engine::Color& target) {
  // The final true is the difference from FadeToColor: the material gets its source colour back at
  // the end.
  fadeColor(material, colorName, duration, source, target, true);
}

void FadeWaper::FadeColor(const std::shared_ptr<engine::Material>& material,
                          const std::string& colorName, float duration, const engine::Color& source,
                          const engine::Color& target) {
  fadeColor(material, colorName, duration, source, target, true);
}

// An image has one colour and no property name, so this starts the fade directly instead of going
// through fadeColor. The source colour returns at the end.
void FadeWaper::FadeColorImage(const std::shared_ptr<engine::Image>& image, float duration,
                               const engine::Color& source, const engine::Color& target) {
  if (!image) return;
  std::weak_ptr<engine::Image> w = image;
  startRoutine(fade<engine::Color>(
      aliveWhile(image), [w](const engine::Color& v) { w.lock()->setColor(v); }, duration, source,
      target, true));
}
