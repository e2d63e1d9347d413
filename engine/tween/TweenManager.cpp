/*
 * Keeps the tweens that play by themselves in one static list and advances them once a frame from
 * an engine hook. add() installs the hook on demand and stamps the tween with the current frame;
 * update() walks the list, then drops the dead entries. Callbacks may add, remove or kill tweens
 * in the middle of a pass, so while the updating flag is set, remove() and the kill functions
 * leave the list's length alone.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {

struct State {
  std::vector<std::shared_ptr<Tween>> tweens;
  std::weak_ptr<int> hooked;  // expires when an engine reset dropped the frame hook
  bool updating = false;
};

State& state() {
  static State s;
  return s;
}

void ensureHook() {
  State& s = state();
  if (!s.hooked.expired()) return;
  // An engine reset drops its hooks and its objects: the old tweens went with them.
  s.tweens.clear();
  // After this function returns, the hook's lambda holds the only reference to the token, so
  // `hooked` expires when the engine destroys the lambda.
  auto token = std::make_shared<int>(0);
  s.hooked = token;
  Engine::instance().onUpdateDone(
      [token] { TweenManager::update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

}  // namespace

void TweenManager::add(const std::shared_ptr<Tween>& tween) {
  if (!tween) return;
  ensureHook();
  tween->createdInFrame_ = Time::frameCount();
  state().tweens.push_back(tween);
}

// Only takes the tween off the list: it stays active and no callback runs, so something else can
// go on driving it.
void TweenManager::remove(const Tween* tween) {
  auto& list = state().tweens;
  auto it = std::find_if(list.begin(), list.end(),
                         [tween](const std::shared_ptr<Tween>& t) { return t.get() == tween; });
  if (it == list.end()) return;
  if (state().updating)
    *it = nullptr;  // compacted after the pass
  else
    list.erase(it);
}

void TweenManager::update(double scaledDelta, double unscaledDelta) {
  State& s = state();
  if (s.updating) return;
  s.updating = true;
  const long long frame = Time::frameCount();
  // Tweens added by callbacks during the pass land past `n` and wait for the next frame.
  const std::size_t n = s.tweens.size();
  // Goes by index, because an add() from a callback may reallocate the vector and invalidate
  // iterators.
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = s.tweens[i].get();
    if (!t || !t->isActive() || t->createdInFrame_ == frame) continue;
    t->advance(t->unscaledTime() ? unscaledDelta : scaledDelta);
  }
  std::erase_if(s.tweens, [](const std::shared_ptr<Tween>& t) { return !t || !t->isActive(); });
  s.updating = false;
}

// The list from tweensOf() is a copy that keeps each tween alive while its callbacks run. The
// result counts the tweens that were active when the call began.
int TweenManager::kill(const void* target, bool complete) {
  int killed = 0;
  for (const auto& t : tweensOf(target)) {
    t->kill(complete);
    ++killed;
  }
  if (!state().updating)
    std::erase_if(state().tweens,
                  [](const std::shared_ptr<Tween>& t) { return !t || !t->isActive(); });
  return killed;
}

int TweenManager::killAll(bool complete) {
  const auto list = state().tweens;
  int killed = 0;
  for (const auto& t : list)
    if (t && t->isActive()) {
      t->kill(complete);
      ++killed;
    }
  if (!state().updating) state().tweens.clear();
  return killed;
}

int TweenManager::pause(const void* target) {
  const auto list = tweensOf(target);
  for (const auto& t : list) t->pause();
  return static_cast<int>(list.size());
}

int TweenManager::play(const void* target) {
  const auto list = tweensOf(target);
  for (const auto& t : list) t->play();
  return static_cast<int>(list.size());
}

// A null target finds nothing, so kill(nullptr) does not sweep up the tweens that have no target.
std::vector<std::shared_ptr<Tween>> TweenManager::tweensOf(const void* target) {
  std::vector<std::shared_ptr<Tween>> out;
  if (!target) return out;
  for (const auto& t : state().tweens)
    if (t && t->isActive() && t->target() == target) out.push_back(t);
  return out;
}

bool TweenManager::isTweening(const void* target) { return !tweensOf(target).empty(); }

std::size_t TweenManager::activeCount() {
  std::size_t n = 0;
  for (const auto& t : state().tweens)
    if (t && t->isActive()) ++n;
  return n;
}

void TweenManager::clear() { state().tweens.clear(); }

}  // namespace engine
