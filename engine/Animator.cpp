/*
 * Plays one layer of named states by advancing a normalised time and calling back the listeners on
 * the same game object. States are identified by the hash of a name, and play and the queries look
 * them up in the states list through that hash. Each frame update moves the time on, fires the
 * events it passed, then runs the optional IK pass, so IK callbacks already see a state switch
 * made by an event. The end of the file fills the states list from JSON and registers the fields.
 */
#include "engine/Animator.h"

#include <cmath>
#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderComponents.h"

namespace engine {

namespace {

// "Base Layer.Attack" gives "Attack"; a name without a dot comes back whole. The result is a view
// into the argument, so that text must outlive it.
std::string_view shortName(std::string_view fullPath) {
  const auto dot = fullPath.rfind('.');
  return dot == std::string_view::npos ? fullPath : fullPath.substr(dot + 1);
}

// Each listener on `go` in component order; one that throws is logged and the rest go on.
template <class Fn>
void eachListener(GameObject& go, const char* what, Fn&& fn) {
  const auto components = go.components();
  for (const auto& c : components) {
    auto* l = dynamic_cast<AnimatorListener*>(c.get());
    // Checked right before each call, so a listener switched off by an earlier one in the same
    // pass is skipped.
    if (!l || !c->isActiveAndEnabled()) continue;
    try {
      fn(*l);
    } catch (const std::exception& e) {
      Log::error(std::string(what) + " on " + go.name() + " failed: " + e.what());
    }
  }
}

}  // namespace

std::int32_t Animator::stringToHash(std::string_view fullPath) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  // Reading bytes as unsigned keeps the hash the same whether or not the platform's char is
  // signed.
  for (unsigned char c : fullPath) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

void Animator::awake() {
  // A play call made before awake has already chosen a state, which the default must not
  // overwrite.
  if (!hashSet_) {
    currentHash_ = stringToHash(defaultState);
    hashSet_ = true;
  }
}

// Matches a full path or a short name. If two states share a short name, the earlier in the list
// wins. The pointer goes into states and is good only until that list changes.
const AnimatorState* Animator::find(std::int32_t hash) const {
  for (const auto& s : states)
    if (stringToHash(s.fullPath) == hash || stringToHash(shortName(s.fullPath)) == hash) return &s;
  return nullptr;
}

bool Animator::hasState(int layer, std::int32_t stateHash) const {
  return layer == 0 && (find(stateHash) || stateHash == stringToHash(defaultState));
}

void Animator::update() {
  const std::int32_t hash = currentStateFullPathHash();
  const AnimatorState* state = find(hash);
  const float length = state ? state->length : stateLength;
  const float before = normalizedTime_;
  // Not wrapped at 1: with length 0.8 and speed 1, a 0.02 s frame adds 0.025, and 2.5 means
  // halfway through the third pass. A length of 0 or less holds the time still.
  if (length > 0) normalizedTime_ += static_cast<float>(Time::deltaTime() * speed / length);
  if (state && !state->events.empty() && normalizedTime_ > before)
    fireEvents(*state, before, normalizedTime_);
  if (ikPass && gameObject())
    eachListener(*gameObject(), "OnAnimatorIK", [](AnimatorListener& l) { l.onAnimatorIK(0); });
}

void Animator::fireEvents(const AnimatorState& state, float from, float to) {
  if (!gameObject() || state.length <= 0) return;
  const std::int32_t hash = stringToHash(state.fullPath);
  // Events whose normalised time t (+ each whole loop) lies in (from, to].
  const float lastCycle = state.loop ? std::floor(to) : 0.0f;
  // A state that does not loop is checked for cycle 0 only, so its events are not repeated as the
  // time grows past 1.
  for (float cycle = state.loop ? std::floor(from) : 0.0f; cycle <= lastCycle; cycle += 1) {
    for (const AnimationEvent& e : state.events) {
      // With length 0.8, an event at 0.4 s sits at 0.5 of each pass; a frame from 1.4 to 1.6
      // starts at cycle 1 and fires it at 1.5.
      const float at = cycle + e.time / state.length;
      // A state played from its very start also fires the events at time 0.
      if ((at <= from && !(at == 0 && from == 0)) || at > to) continue;
      // The hash goes into a copy, leaving the clip's stored event as it was loaded.
      AnimationEvent fired = e;
      fired.stateFullPathHash = hash;
      eachListener(*gameObject(), "OnAnimationEvent",
                   [&](AnimatorListener& l) { l.onAnimationEvent(fired); });
      // A listener that switched state ends this state's events.
      if (currentStateFullPathHash() != hash) return;
    }
    if (cycle - std::floor(from) > 1000) break;  // a huge frame does not fire forever
  }
}

std::int32_t Animator::currentStateFullPathHash(int layer) const {
  if (layer != 0) return 0;
  return hashSet_ ? currentHash_ : stringToHash(defaultState);
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer != 0) return info;
  info.fullPathHash = currentStateFullPathHash();
  info.normalizedTime = normalizedTime_;
  if (const AnimatorState* s = find(info.fullPathHash)) {
    info.fullPathHash = stringToHash(s->fullPath);
    info.shortNameHash = stringToHash(shortName(s->fullPath));
    info.length = s->length;
    info.loop = s->loop;
  } else {
    // An unlisted state has no known name unless it is the default, so its own hash stands in for
    // the short one.
    info.shortNameHash = info.fullPathHash == stringToHash(defaultState)
                             ? stringToHash(shortName(defaultState))
                             : info.fullPathHash;
    info.length = stateLength;
  }
  return info;
}

void Animator::play(std::int32_t stateHash, int layer, float normalizedTime) {
  if (layer != 0) return;
  // A short name resolves to the state's full path.
  const AnimatorState* s = find(stateHash);
  // A hash that matches no listed state is still accepted; such a state runs at stateLength
  // without events.
  currentHash_ = s ? stringToHash(s->fullPath) : stateHash;
  hashSet_ = true;
  normalizedTime_ = normalizedTime;
  ++playCount_;
}

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
  play(stringToHash(stateName), layer, normalizedTime);
}

void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  lookAtWeights_ = {weight, bodyWeight, headWeight, eyesWeight, clampWeight};
}

namespace {

bool readStates(const nlohmann::json& j, std::vector<AnimatorState>& out) {
  if (!j.is_array()) return false;
  // Built aside and moved into out only at the end, so a rejected or throwing list leaves the
  // previous states in place.
  std::vector<AnimatorState> states;
  for (const auto& s : j) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return false;
    AnimatorState st;
    st.fullPath = s["name"].get<std::string>();
    st.length = s.value("length", 1.0f);
    st.loop = s.value("loop", true);
    for (const auto& e : s.value("events", nlohmann::json::array())) {
      if (!e.is_object()) return false;
      AnimationEvent ev;
      ev.time = e.value("time", 0.0f);
      ev.functionName = e.value("functionName", std::string());
      ev.stringParameter = e.value("stringParameter", std::string());
      ev.floatParameter = e.value("floatParameter", 0.0f);
      ev.intParameter = e.value("intParameter", 0);
      st.events.push_back(std::move(ev));
    }
    states.push_back(std::move(st));
  }
  out = std::move(states);
  return true;
}

}  // namespace

void registerAnimationComponents() {
  ComponentRegistry::instance()
      .add<Animator>()
      .field("defaultState", &Animator::defaultState)
      .field("stateLength", &Animator::stateLength)
      .field("speed", &Animator::speed)
      .field("ikPass", &Animator::ikPass)
      .setter<nlohmann::json>("states",
                              [](Animator& a, nlohmann::json j) {
                                // The JSON library throws when a field has the wrong type, such as
                                // text for length; catching it here turns that into a warning.
                                try {
                                  if (!readStates(j, a.states))
                                    Log::warning("Animator states: not a list of states");
                                } catch (const std::exception& e) {
                                  Log::warning(std::string("Animator states: ") + e.what());
                                }
                              })
      .describe("states",
                "[{\"name\": TEXT, \"length\": SECONDS, \"loop\": true, \"events\": [...]}, ...]");
  registerParticleComponents();
}

}  // namespace engine
