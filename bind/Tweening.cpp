/*
 * Publishes the engine's tweens to scripts: the Tween and Sequence classes, the enums they take, a
 * static facade for making and stopping tweens, and shortcut methods on the objects that can be
 * animated. A shortcut passes its target to the engine's Tweens and hands the result back as a
 * shared Tween handle. Settings on that handle return it again, so a script can write one chain
 * from the shortcut to OnComplete. Script functions are wrapped as Tween callbacks on the way in.
 * Stopping goes either through the handle or through TweenManager, which is given the animated
 * object instead.
 */
#include <memory>
#include <string>

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "script/Class.h"

namespace bind {

namespace {

// Empty tag type that gives script::Class something to attach the static functions of
// Engine.Tweening.Tweens to. It holds no state and no object of it is created here.
struct TweensFacade {};

using engine::Tween;
using TweenHandle = std::shared_ptr<Tween>;

// Turns the reference a setting returns back into an owning handle. The tween must already be
// owned by a shared_ptr, since shared_from_this has no owner to share with otherwise. The tween
// object lives at least as long as the handle is held, even when the animation has ended.
TweenHandle handleOf(Tween& t) { return t.shared_from_this(); }

// A script function as a tween callback.
Tween::Callback callbackOf(script::FunctionRef fn) {
  // The lambda copies the function reference, so the callback does not depend on the argument of
  // the binding call that received it. Whatever the script function returns is dropped.
  return [fn] { fn.invoke(); };
}

}  // namespace

// Registers the enums first, then Tween, whose settings take them, then Sequence, which names
// Tween as its base. That way these types are known to the runtime before later chains refer to
// them.
void publishTweening(script::Runtime& rt) {
  using engine::Ease;
  using engine::LoopType;
  using engine::Sequence;
  using engine::Tweens;
  using engine::Vector2;
  using engine::Vector3;
  script::Enum<Ease> ease(rt, "Engine.Tweening.Ease", "Easing curves of tweens.");
  // Walks the enumerators by number, so it relies on Ease being contiguous from Unset to
  // InOutBounce. A curve placed after InOutBounce would stay unknown to scripts until the upper
  // bound is moved. The script names come from Easing::name, so there is no second list of names
  // to keep in step.
  for (int i = int(Ease::Unset); i <= int(Ease::InOutBounce); ++i)
    ease.value(engine::Easing::name(Ease(i)), Ease(i));
  script::Enum<LoopType>(rt, "Engine.Tweening.LoopType", "How a tween repeats.")
      .value("Restart", LoopType::Restart, "Each run starts over.")
      .value("Yoyo", LoopType::Yoyo, "Runs go forth and back.")
      .value("Incremental", LoopType::Incremental, "Each run starts where the last ended.");

  // Settings go through handleOf so that they chain, while Kill, Complete, Pause and Play return
  // nothing and end a chain. SetLoops and Kill are each registered twice under one name and told
  // apart by argument count: Kill() leaves the target where it is, Kill(true) first takes it to
  // the end.
  script::Class<Tween>(rt, "Engine.Tweening.Tween",
                       "A running animation; settings return the tween so that they chain.")
      .method("SetEase", [](Tween& t, Ease e) { return handleOf(t.setEase(e)); },
              {"Sets the easing curve.", {"ease"}})
      .method("SetDelay", [](Tween& t, float s) { return handleOf(t.setDelay(s)); },
              {"Waits this many seconds before starting.", {"delay"}})
      .method("SetLoops", [](Tween& t, int n) { return handleOf(t.setLoops(n)); },
              {"Plays this many runs (-1 forever).", {"loops"}})
      .method("SetLoops",
              [](Tween& t, int n, LoopType type) { return handleOf(t.setLoops(n, type)); },
              {"Plays this many runs (-1 forever) in this way.", {"loops", "loopType"}})
      .method(
          "SetUpdate", [](Tween& t, bool unscaled) { return handleOf(t.setUpdate(unscaled)); },
          {"true: advances by unscaled time, ignoring the time scale.", {"isIndependentUpdate"}})
      .method(
          "SetRelative", [](Tween& t) { return handleOf(t.setRelative()); },
          "The end value is an offset from the start value.")
      .method("SetSnapping", [](Tween& t, bool on) { return handleOf(t.setSnapping(on)); },
              {"Rounds every value to whole numbers.", {"snapping"}})
      .method("OnStart",
              [](Tween& t, script::FunctionRef fn) { return handleOf(t.onStart(callbackOf(fn))); },
              {"Calls the function when the delay ends.", {"action"}})
      .method("OnUpdate",
              [](Tween& t, script::FunctionRef fn) { return handleOf(t.onUpdate(callbackOf(fn))); },
              {"Calls the function after every step.", {"action"}})
      .method("OnStepComplete",
              [](Tween& t, script::FunctionRef fn) {
                // Fires once per run, unlike OnComplete: with SetLoops(3) this function is called
                // three times and the OnComplete function once. With SetLoops(-1) there is no last
                // run, so playing on never reaches OnComplete.
                return handleOf(t.onStepComplete(callbackOf(fn)));
              },
              {"Calls the function after every run.", {"action"}})
      .method(
          "OnComplete",
          [](Tween& t, script::FunctionRef fn) { return handleOf(t.onComplete(callbackOf(fn))); },
          {"Calls the function when the last run ends.", {"action"}})
      .method("OnKill",
              [](Tween& t, script::FunctionRef fn) { return handleOf(t.onKill(callbackOf(fn))); },
              {"Calls the function when the tween stops for good.", {"action"}})
      .method(
          "Kill", [](Tween& t) { t.kill(); }, "Stops it where it is.")
      .method("Kill", [](Tween& t, bool complete) { t.kill(complete); },
              {"Stops it; with complete, first jumps to the end.", {"complete"}})
      .method(
          "Complete", [](Tween& t) { t.complete(); }, "Jumps to the end and completes.")
      .method(
          "Pause", [](Tween& t) { t.pause(); }, "Holds it.")
      .method(
          "Play", [](Tween& t) { t.play(); }, "Resumes it.")
      .method(
          "IsActive", [](Tween& t) { return t.isActive(); }, "Not yet killed or completed.")
      .method(
          "IsPlaying", [](Tween& t) { return t.isPlaying(); }, "Active and not paused.")
      .method(
          "Duration", [](Tween& t) { return t.duration(); }, "Seconds of one run.")
      .method(
          "Elapsed", [](Tween& t) { return t.elapsed(); }, "Seconds played after the delay.");

  // The base gives a sequence the settings of Tween, such as SetLoops and OnComplete. Those return
  // a handle typed as Tween, while the methods below return one typed as Sequence, so a chain
  // keeps the Sequence type as long as it stays with the timeline calls.
  script::Class<Sequence>(rt, "Engine.Tweening.Sequence",
                          "Tweens and callbacks on one timeline, played as one tween.")
      .base<Tween>()
      .method("Append",
              [](Sequence& s, std::shared_ptr<Tween> t) {
                // Example of the placing rules: append A (2 s), append B (1 s), then join C. A
                // starts at 0, B at 2, and C also at 2 because B was the last one placed.
                s.append(t);
                // shared_from_this comes from Tween and yields a Tween pointer, so it is cast down
                // to let the script go on with Append, Join and the rest. The cast needs no
                // runtime check because s is already a Sequence, and the result shares ownership
                // with the existing handles.
                return std::static_pointer_cast<Sequence>(s.shared_from_this());
              },
              {"Places the tween after everything so far.", {"tween"}})
      .method("Join",
              [](Sequence& s, std::shared_ptr<Tween> t) {
                s.join(t);
                return std::static_pointer_cast<Sequence>(s.shared_from_this());
              },
              {"Places the tween at the start of the last one placed.", {"tween"}})
      .method("Insert",
              [](Sequence& s, float at, std::shared_ptr<Tween> t) {
                // The position counts from the start of the timeline, not from its current end, so
                // a tween inserted at 0.5 can overlap those already placed.
                s.insert(at, t);
                return std::static_pointer_cast<Sequence>(s.shared_from_this());
              },
              {"Places the tween at a time.", {"atPosition", "tween"}})
      .method("AppendInterval",
              [](Sequence& s, float seconds) {
                // Moves the end of the timeline without animating anything: after 3 s of tweens,
                // an interval of 0.5 makes the next appended tween start at 3.5.
                s.appendInterval(seconds);
                return std::static_pointer_cast<Sequence>(s.shared_from_this());
              },
              {"Adds a pause at the end.", {"interval"}})
      .method("AppendCallback",
              [](Sequence& s, script::FunctionRef fn) {
                s.appendCallback(callbackOf(fn));
                return std::static_pointer_cast<Sequence>(s.shared_from_this());
              },
              {"Calls the function at the end of what is placed so far.", {"callback"}})
      .method("InsertCallback",
              [](Sequence& s, float at, script::FunctionRef fn) {
                // With 2 s already placed, AppendCallback would fire at 2, whereas a position of
                // 0.5 here fires in the middle of what is there.
                s.insertCallback(at, callbackOf(fn));
                return std::static_pointer_cast<Sequence>(s.shared_from_this());
              },
              {"Calls the function at a time.", {"atPosition", "callback"}});

  script::Class<TweensFacade>(rt, "Engine.Tweening.Tweens", "Making and stopping tweens.")
      .function(
          "Sequence", [] { return Tweens::sequence(); },
          "A new, empty sequence; it plays from the next frame.")
      .function("Kill",
                [](engine::Object* target, bool complete) {
                  // The count comes straight from the manager, so a script can tell from 0 that
                  // nothing was stopped. The KillTweens methods below make the same call with
                  // their own object as the target.
                  return engine::TweenManager::kill(target, complete);
                },
                {"Stops the tweens of an object; the number stopped.", {"target", "complete"}})
      .function(
          "KillAll", [] { return engine::TweenManager::killAll(); },
          "Stops every tween; the number stopped.");

  // The shortcuts, as methods of what they animate.
  using engine::Transform;
  // The shortcuts convert what Tweens returns to TweenHandle, so scripts get the one published
  // Tween class whatever the engine built. The two TweenScale overloads both take two arguments
  // and differ only in the type of the first: a vector scales per axis, a number scales all axes
  // alike.
  script::Class<Transform>(rt, "Engine.Transform")
      .method("TweenMove",
              [](Transform& t, Vector3 to, float d) { return TweenHandle(Tweens::move(t, to, d)); },
              {"Tweens the world position.", {"endValue", "duration"}})
      .method("TweenLocalMove",
              [](Transform& t, Vector3 to, float d) {
                return TweenHandle(Tweens::localMove(t, to, d));
              },
              {"Tweens the local position.", {"endValue", "duration"}})
      .method(
          "TweenScale",
          [](Transform& t, Vector3 to, float d) { return TweenHandle(Tweens::scale(t, to, d)); },
          {"Tweens the local scale.", {"endValue", "duration"}})
      .method("TweenScale",
              [](Transform& t, float to, float d) { return TweenHandle(Tweens::scale(t, to, d)); },
              {"Tweens the local scale to the same value on every axis.", {"endValue", "duration"}})
      .method(
          "TweenRotate",
          [](Transform& t, Vector3 to, float d) { return TweenHandle(Tweens::rotate(t, to, d)); },
          {"Tweens the world rotation to Euler angles, the short way.", {"endValue", "duration"}})
      .method(
          "TweenLocalRotate",
          [](Transform& t, Vector3 to, float d) {
            return TweenHandle(Tweens::localRotate(t, to, d));
          },
          {"Tweens the local rotation to Euler angles, the short way.", {"endValue", "duration"}})
      .method("KillTweens",
              [](Transform& t, bool complete) { return engine::TweenManager::kill(&t, complete); },
              {"Stops its tweens; with complete, each first jumps to its end.", {"complete"}});
  using engine::RectTransform;
  script::Class<RectTransform>(rt, "Engine.RectTransform")
      .method("TweenAnchorPos",
              [](RectTransform& r, Vector2 to, float d) {
                return TweenHandle(Tweens::anchorPos(r, to, d));
              },
              {"Tweens the anchored position.", {"endValue", "duration"}})
      .method("TweenAnchorPos",
              [](RectTransform& r, Vector2 to, float d, bool snapping) {
                // The overload without the flag calls anchorPos with three arguments and so leaves
                // snapping to the engine; this one passes the script's choice on.
                return TweenHandle(Tweens::anchorPos(r, to, d, snapping));
              },
              {"Tweens the anchored position, rounded when snapping.",
               {"endValue", "duration", "snapping"}})
      .method("TweenSizeDelta",
              [](RectTransform& r, Vector2 to, float d) {
                return TweenHandle(Tweens::sizeDelta(r, to, d));
              },
              {"Tweens the size delta.", {"endValue", "duration"}})
      .method(
          "KillTweens",
          [](RectTransform& r, bool complete) { return engine::TweenManager::kill(&r, complete); },
          {"Stops its tweens; with complete, each first jumps to its end.", {"complete"}});
  using engine::Graphic;
  script::Class<Graphic>(rt, "Engine.UI.Graphic")
      .method("TweenColor",
              [](Graphic& g, engine::Color to, float d) {
                return TweenHandle(Tweens::color(g, to, d));
              },
              {"Tweens the colour.", {"endValue", "duration"}})
      .method("TweenFade",
              [](Graphic& g, float to, float d) { return TweenHandle(Tweens::fade(g, to, d)); },
              {"Tweens the colour's alpha.", {"endValue", "duration"}})
      .method("KillTweens",
              [](Graphic& g, bool complete) { return engine::TweenManager::kill(&g, complete); },
              {"Stops its tweens; with complete, each first jumps to its end.", {"complete"}});
  using engine::Material;
  // The material tweens below take a shared pointer, while a bound method receives a reference, so
  // this recovers the owner. The methods capture it by value because they outlive this function,
  // and a reference to the local would dangle. It has no captures, so the copy carries no data.
  auto shared = [](Material& m) {
    return std::static_pointer_cast<Material>(m.shared_from_this());
  };
  script::Class<Material>(rt, "Engine.Material",
                          "A shader and the property values it is drawn with.")
      .method("TweenFloat",
              [shared](Material& m, std::string property, float to, float d) {
                return TweenHandle(Tweens::materialFloat(shared(m), std::move(property), to, d));
              },
              {"Tweens a float property.", {"property", "endValue", "duration"}})
      .method("TweenColor",
              [shared](Material& m, engine::Color to, float d) {
                // The overloads differ by the string in the middle: TweenColor(c, 2) animates
                // "_Color", and TweenColor(c, name, 2) animates the named property. Note that
                // TweenFloat takes the property first instead.
                return TweenHandle(Tweens::materialColor(shared(m), "_Color", to, d));
              },
              {"Tweens the main colour (\"_Color\").", {"endValue", "duration"}})
      .method("TweenColor",
              [shared](Material& m, engine::Color to, std::string property, float d) {
                return TweenHandle(Tweens::materialColor(shared(m), std::move(property), to, d));
              },
              {"Tweens a colour property.", {"endValue", "property", "duration"}})
      .method("TweenFade",
              [shared](Material& m, float to, float d) {
                // The callbacks below hold the material weakly, so a running fade does not keep it
                // alive. They dereference lock() without a test and therefore may run only while
                // the material exists, which the last lambda passed to Tweens::to reports.
                std::weak_ptr<Material> w = shared(m);
                auto t = Tweens::to<float>([w] { return w.lock()->color().a; },
                                           [w](const float& a) {
                                             auto mat = w.lock();
                                             // Reads the whole colour anew on each call and
                                             // replaces only the alpha, so a change made to red,
                                             // green or blue during the fade is kept. At a = 0.25
                                             // a colour of (1, 0.5, 0, 1) becomes (1, 0.5, 0,
                                             // 0.25).
                                             engine::Color c = mat->color();
                                             c.a = a;
                                             mat->setColor(c);
                                           },
                                           to, d, [w] { return !w.expired(); });
                // The tween is built from lambdas and has no animated object of its own, so the
                // material is named as its target. KillTweens passes the same pointer to the
                // manager; without this line it would have nothing to match this fade by.
                t->setTarget(&m);
                return TweenHandle(t);
              },
              {"Tweens the main colour's alpha.", {"endValue", "duration"}})
      .method("KillTweens",
              [](Material& m, bool complete) { return engine::TweenManager::kill(&m, complete); },
              {"Stops its tweens; with complete, each first jumps to its end.", {"complete"}});
  using engine::CanvasGroup;
  // Graphic and CanvasGroup share the name Tweens::fade, and the C++ type of the first argument
  // picks the version.
  script::Class<CanvasGroup>(rt, "Engine.UI.CanvasGroup")
      .method("TweenFade",
              [](CanvasGroup& g, float to, float d) { return TweenHandle(Tweens::fade(g, to, d)); },
              {"Tweens the group's alpha.", {"endValue", "duration"}})
      .method(
          "KillTweens",
          [](CanvasGroup& g, bool complete) { return engine::TweenManager::kill(&g, complete); },
          {"Stops its tweens; with complete, each first jumps to its end.", {"complete"}});
}

}  // namespace bind
