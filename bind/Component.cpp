/*
 * Publishes the base class of components: links to the owning object and its transform, the
 * enabled switch and the control of routines. Both forms of StartCoroutine end in the same call,
 * startRoutine on a routine made by ScriptEnumerator::run, and StopAllCoroutines ends what they
 * started.
 */
#include "engine/Component.h"

#include <memory>

#include "bind/Handles.h"
#include "bind/ScriptEnumerator.h"
#include "engine/GameObject.h"
#include "script/Class.h"

namespace bind {

void publishComponent(script::Runtime& rt) {
  using engine::Component;
  // gameObject and transform are handed out through weakOf, so a reference kept by a script does
  // not own the object.
  script::Class<Component>(rt, "Engine.Component", "A behaviour on a game object.")
      .base<engine::Object>()
      .property(
          "gameObject", [](Component& c) { return weakOf(c.gameObject()); },
          "The object it sits on.")
      .property(
          "transform", [](Component& c) { return weakOf(c.transform()); },
          "The transform of its object.")
      .property(
          "enabled", [](Component& c) { return c.enabled(); },
          [](Component& c, bool on) { c.setEnabled(on); }, "Enabled: receives its updates.")
      .method("StartCoroutine",
              [](Component& c, std::shared_ptr<ScriptEnumerator> e) {
                // An empty enumerator is ignored: no routine starts and no error is raised.
                if (e) c.startRoutine(ScriptEnumerator::run(std::move(e)));
              },
              {"Runs an enumerator as a routine of this component, now up to its first wait.",
               {"routine"}})
      .method("StartCoroutine",
              [](Component& c, script::FunctionRef fn) {
                // Wraps the function in a new enumerator so that it can run as a routine like any
                // other.
                c.startRoutine(ScriptEnumerator::run(std::make_shared<ScriptEnumerator>(fn)));
              },
              {"Runs a script function as a routine of this component.", {"fn"}})
      .method(
          "StopAllCoroutines", [](Component& c) { c.stopRoutines(); },
          "Stops every routine of this component.");
}

}  // namespace bind
