/*
 * Runs the frame loop and the life cycle of components. step() advances the clocks and then takes
 * hooks, posted work, starts, fixed ticks, updates, routines and destroys in a set order, while
 * run() paces the steps and serves posted work and tickers between them. Enabling a component
 * queues its start, and once started it enters the per-hook lists that runHookList walks. Leaving
 * a list only blanks a slot, so components may come and go during a walk. The posted queue has a
 * mutex; the other queues and lists have none and must be used from one thread.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/CpuRelax.h"
#include "engine/GameObject.h"
#include "engine/HierarchyVersion.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gesture/FingerManager.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Idling looks for posted work this long before it sleeps, while posts have run within the
// last kPostsHot.
constexpr auto kPostSpin = std::chrono::microseconds(200);
constexpr auto kPostsHot = std::chrono::milliseconds(2);

// These values index lists_, listDirty_, a component's slot_ and kListHook alike, so their order
// must match the table below and the loops that count to 3.
enum List { kUpdate = 0, kLate = 1, kFixed = 2 };
constexpr std::uint8_t kListHook[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};

// Must be called from within a catch block: the bare throw below rethrows the current exception to
// read its text, and with none in flight it would end the process.
void reportFailure(const Component& c, const char* hook) {
  std::string line = std::string(c.typeName()) + "." + hook + " failed";
  try {
    throw;
  } catch (const std::exception& e) {
    line += ": ";
    line += e.what();
  } catch (...) {
  }
  Log::error(line);
}

// Calls one hook; a failure is logged and the frame goes on.
template <class Fn>
void guarded(Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (...) {
    reportFailure(c, hook);
  }
}

// The counterpart of guarded() for work that belongs to no component; `what` names the kind of
// work in the log.
void guardedFn(const std::function<void()>& fn, const char* what) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::error(std::string(what) + " failed");
  }
}

}  // namespace

Engine::Engine() : started_(std::chrono::steady_clock::now()) {}

Engine& Engine::instance() {
  // Never destroyed: objects released during static destruction still reach it.
  static Engine* engine = new Engine();
  return *engine;
}

void Engine::reset() {
  Engine& e = instance();
  HierarchyVersion::bump();
  // The lists hold raw component pointers, so they are emptied while the scenes still keep those
  // components alive.
  e.clearAll();
  // Objects someone still holds read as destroyed once their scene is gone.
  for (Scene* scene : SceneManager::loadedScenes()) {
    for (const auto& root : scene->rootGameObjects()) {
      root->visit(true, [](const GameObject& g) {
        auto& go = const_cast<GameObject&>(g);
        // The flags are set directly, without onDisable or onDestroy being called from here.
        go.destroyed_ = true;
        go.activeInHierarchy_ = false;
        for (const auto& c : go.components_) {
          c->destroyed_ = true;
          c->live_ = false;
          c->routines_.clear();
        }
        return false;
      });
    }
  }
  SceneManager::reset();
  e.clearAll();  // anything the dropped objects left behind
  Time::resetAll();
  Application::reset();
  e.started_ = std::chrono::steady_clock::now();
  e.quitRequested_.store(false);
  e.deterministic_ = false;
}

void Engine::clearAll() {
  for (auto& list : lists_) {
    // A component that outlives the lists must read as unlisted, since addToList() does nothing
    // while its slot is 0 or more. Null entries are components that were already removed.
    for (Component* c : list)
      if (c) std::fill(std::begin(c->slot_), std::end(c->slot_), -1);
    list.clear();
  }
  for (auto& d : listDirty_) d = false;
  startQueue_.clear();
  routineOwners_.clear();
  destroyQueue_.clear();
  endOfFrame_.clear();
  {
    std::lock_guard lock(postMutex_);
    posted_.clear();
    // Mirrors the size of posted_, so idleUntil() can poll it without taking the mutex.
    postedCount_.store(0, std::memory_order_relaxed);
  }
  atFrame_.clear();
  tickers_.clear();
  // A zero time point means the ticker clock has not begun; takeTickerTime() then starts it at the
  // current time.
  tickersAdvanced_ = {};
  hooks_.clear();
  fixedAccumulator_ = 0;
  inFrame_ = false;
}

// ---- frame ----

void Engine::step(double unscaledDelta) {
  // A nested step would walk and compact the same lists as the outer one, so it is refused.
  if (inFrame_) {
    Log::error("Engine::step called inside a frame; ignored");
    return;
  }
  // Written as a negated test so that NaN becomes 0 along with negative values.
  if (!(unscaledDelta >= 0)) unscaledDelta = 0;
  inFrame_ = true;
  Time::unscaledDeltaTime_ = unscaledDelta;
  // With a delta of 0.02 s and a time scale of 0.5, time_ gains 0.01 s while unscaledTime_ gains
  // 0.02 s.
  Time::deltaTime_ = unscaledDelta * Time::timeScale_;
  Time::time_ += Time::deltaTime_;
  Time::unscaledTime_ += unscaledDelta;
  ++Time::frameCount_;

  // This frame's input is in place before anything runs, whether or not anything reads it.
  Input::beginFrame();
  FingerManager::beginFrame();
  runPhaseHooks(FramePhase::FrameStart);
  runFrameWork();
  runPosted();
  runStarts();  // start comes before a component's first fixed tick too
  runFixed(Time::deltaTime_, unscaledDelta);
  // Components enabled during the fixed ticks get their start here, before this frame's update.
  runStarts();
  runHookList(kUpdate);
  runPhaseHooks(FramePhase::AfterUpdate);
  runRoutines();
  runHookList(kLate);
  runPhaseHooks(FramePhase::AfterLateUpdate);
  runDestroys();
  // End-of-frame work may queue more of itself and more destroys. Each batch is moved out before
  // it runs, and the loop goes on until a batch adds nothing, so work that always requeues itself
  // would keep the frame from ending.
  while (!endOfFrame_.empty()) {
    auto work = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : work) guardedFn(fn, "end-of-frame work");
    runDestroys();
  }
  runPhaseHooks(FramePhase::FrameEnd);
  // Slots blanked during the frame are closed up while inFrame_ is still set.
  for (int l = 0; l < 3; ++l) compactList(l);
  inFrame_ = false;
}

long long Engine::run(std::optional<long long> maxFrames) {
  using Clock = std::chrono::steady_clock;
  long long frames = 0;
  auto last = Clock::now();
  auto next = last;
  while (!quitRequested() && (!maxFrames || frames < *maxFrames)) {
    // Read again for every frame, so a changed target rate applies from the next one; zero or a
    // negative rate selects the default.
    const int rate = Application::targetFrameRate() > 0 ? Application::targetFrameRate()
                                                        : Application::kDefaultFrameRate;
    const double period = 1.0 / rate;
    // Deterministic runs neither sleep nor read the clock here: at a rate of 50 each step is
    // exactly 0.02 s, however long it really takes.
    if (deterministic_) {
      step(period);
      ++frames;
      continue;
    }
    const auto now = Clock::now();
    // The first frame has no predecessor to measure from, so it counts as one full period.
    const double dt = frames == 0 ? period : std::chrono::duration<double>(now - last).count();
    last = now;
    step(dt);
    ++frames;
    // Checked before idling so that the last frame returns at once instead of waiting out its
    // period.
    if (quitRequested() || (maxFrames && frames >= *maxFrames)) break;
    const auto periodD =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    // The schedule advances from the previous deadline, not from now, so small oversleeps do not
    // add up. With a 20 ms period, a frame ending 15 ms past its deadline keeps the schedule and
    // later frames catch up; one ending 25 ms past it restarts the schedule.
    next += periodD;
    const auto after = Clock::now();
    if (next + periodD < after) next = after;  // fell behind: start counting again from now
    idleUntil(next);
  }
  // The request is used up here, so run() can be called again afterwards.
  quitRequested_.store(false);
  return frames;
}

void Engine::runPhaseHooks(FramePhase phase) {
  // Hooks added by a hook land beyond n and wait for the next pass of their phase.
  const std::size_t n = hooks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
    auto fn = hooks_[i].fn;  // the hook may remove itself
    guardedFn(fn, "frame hook");
  }
  // Removal during a frame only clears fn; the entries themselves go here, once the indexes are no
  // longer in use.
  std::erase_if(hooks_, [](const HookEntry& h) { return !h.fn; });
}

// May be called from other threads. An empty function is dropped.
void Engine::post(std::function<void()> fn) {
  if (!fn) return;
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
    postedCount_.store(posted_.size(), std::memory_order_release);
  }
  // Notified after the lock is released, so the woken thread does not run straight into a held
  // mutex.
  postArrived_.notify_one();
}

// Waits for the deadline but wakes early for posted work, due tickers or a quit. Even when the
// deadline has already passed, posted work and tickers get one round before it returns.
void Engine::idleUntil(std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    auto wake = deadline;
    const auto now = Clock::now();
    for (const Ticker& t : tickers_) {
      if (!t.fn) continue;
      // A 50 Hz ticker (period 0.02 s) with 0.005 s accumulated is due 15 ms after the tickers
      // were last advanced.
      auto due = tickersAdvanced_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(t.period - t.accumulator));
      if (due < wake) wake = due;
    }
    if (wake > now && now < postsHotUntil_) {
      // A completion often follows the last within microseconds (a run of transfers): look
      // for it briefly rather than pay a sleep and a wake-up per hand-off.
      const auto until = std::min(wake, now + kPostSpin);
      while (postedCount_.load(std::memory_order_acquire) == 0 && !quitRequested() &&
             Clock::now() < until) {
        // Pauses 64 times between checks, so the clock and the shared counter are read less often.
        for (int i = 0; i < 64; ++i) cpuRelax();
      }
    }
    if (wake > now) {
      std::unique_lock lock(postMutex_);
      // The predicate is tested under the mutex post() pushes with, so work arriving between the
      // spin and this wait is not missed.
      postArrived_.wait_until(lock, wake, [&] { return !posted_.empty() || quitRequested(); });
    }
    if (quitRequested()) return;
    runPosted();
    advanceTickers(takeTickerTime());
    if (Clock::now() >= deadline) return;
  }
}

// Returns the seconds since the previous call and restarts the measurement, so each stretch of
// time is handed out once, whether a frame or the idle loop asks. The first call gives 0.
double Engine::takeTickerTime() {
  const auto now = std::chrono::steady_clock::now();
  if (tickersAdvanced_.time_since_epoch().count() == 0) tickersAdvanced_ = now;
  const double seconds = std::chrono::duration<double>(now - tickersAdvanced_).count();
  tickersAdvanced_ = now;
  return seconds;
}

std::size_t Engine::pendingPosts() const {
  std::lock_guard lock(postMutex_);
  return posted_.size();
}

void Engine::runPosted() {
  std::size_t n;
  {
    std::lock_guard lock(postMutex_);
    n = posted_.size();
  }
  // Only what was there when the frame began; work posted meanwhile waits for the next frame.
  for (; n > 0; --n) {
    std::function<void()> fn;
    {
      std::lock_guard lock(postMutex_);
      // The work just run may have emptied the queue, as clearAll() does, so the count taken above
      // is only an upper limit.
      if (posted_.empty()) break;
      fn = std::move(posted_.front());
      posted_.pop_front();
      postedCount_.store(posted_.size(), std::memory_order_relaxed);
    }
    // Runs with the mutex released, so the work itself can call post().
    guardedFn(fn, "posted work");
    // Opens the window in which idleUntil() spins for a follow-up before it sleeps.
    postsHotUntil_ = std::chrono::steady_clock::now() + kPostsHot;
  }
}

void Engine::atFrameStart(long long frame, std::function<void()> fn) {
  if (fn) atFrame_.emplace(frame, std::move(fn));
}

void Engine::runFrameWork() {
  std::vector<std::function<void()>> due;
  // Takes every entry up to and including the current frame: at frame 10, entries for 8 and 10 run
  // and one for 11 stays. A frame number already past therefore runs at the next frame start.
  const auto end = atFrame_.upper_bound(Time::frameCount_);
  for (auto it = atFrame_.begin(); it != end; ++it) due.push_back(std::move(it->second));
  // The entries are moved out and erased before any of them runs, so frame work may safely add to
  // atFrame_.
  atFrame_.erase(atFrame_.begin(), end);
  for (auto& fn : due) guardedFn(fn, "frame work");
}

Engine::Handle Engine::addTicker(double rateHz, std::function<void()> fn) {
  // The negated test also turns away NaN. A refused ticker gets handle 0.
  if (!(rateHz > 0) || !fn) return 0;
  const Handle id = nextHandle_++;
  // The accumulator starts empty, so the first call needs a full period of ticker time to build
  // up.
  tickers_.push_back({id, 1.0 / rateHz, 0, std::move(fn)});
  return id;
}

void Engine::removeTicker(Handle handle) {
  for (auto& t : tickers_)
    if (t.id == handle) t.fn = nullptr;
  if (!inFrame_) std::erase_if(tickers_, [](const Ticker& t) { return !t.fn; });
}

Engine::Handle Engine::addHook(FramePhase phase, std::function<void()> fn) {
  if (!fn) return 0;
  // Hooks and tickers draw handles from the same counter, so a handle of one kind never matches an
  // entry of the other.
  const Handle id = nextHandle_++;
  hooks_.push_back({id, phase, std::move(fn)});
  return id;
}

void Engine::removeHook(Handle handle) {
  for (auto& h : hooks_)
    if (h.id == handle) h.fn = nullptr;
  // During a frame runPhaseHooks() may be walking hooks_ by index, so the entry is only blanked
  // and erased later.
  if (!inFrame_) std::erase_if(hooks_, [](const HookEntry& h) { return !h.fn; });
}

bool Engine::hasHook(Handle handle) const {
  return std::any_of(hooks_.begin(), hooks_.end(),
                     [handle](const HookEntry& h) { return h.id == handle && h.fn; });
}

void Engine::runFixed(double scaledDelta, double unscaledDelta) {
  // A tiny tolerance so that thirty steps of 1/30 s make exactly fifty 0.02 s ticks.
  constexpr double kEps = 1e-9;
  // The cap limits how many ticks a long frame can cause. With a fixed step of 0.02 s, an uncapped
  // delta of 0.05 s and an empty accumulator, two ticks run and 0.01 s carries over to the next
  // frame.
  fixedAccumulator_ += std::min(scaledDelta, Time::maximumDeltaTime_);
  // Read once, so a tick that changes fixedDeltaTime_ affects only later frames.
  const double step = Time::fixedDeltaTime_;
  while (fixedAccumulator_ + kEps >= step) {
    fixedAccumulator_ -= step;
    Time::fixedTime_ += step;
    Time::inFixed_ = true;
    runHookList(kFixed);
    Time::inFixed_ = false;
  }
  // Paced runs also tick between frames, so the tickers follow the clock rather than frames.
  advanceTickers(deterministic_ ? unscaledDelta : takeTickerTime());
}

void Engine::advanceTickers(double unscaledDelta) {
  constexpr double kEps = 1e-9;
  const std::size_t n = tickers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Ticker& t = tickers_[i];
    if (!t.fn) continue;
    // A stall is cut to the maximum delta, but never below the ticker's own period, or slow
    // tickers would fall behind. With a maximum of 0.1 s, a 10 s stall gives a 50 Hz ticker 0.1 s,
    // about five calls, and a 1 Hz ticker a full second, one call.
    t.accumulator += std::min(unscaledDelta, std::max(Time::maximumDeltaTime_, t.period));
    // Indexed afresh instead of through `t`, because the function may add a ticker and make the
    // vector reallocate.
    while (tickers_[i].fn && tickers_[i].accumulator + kEps >= tickers_[i].period) {
      tickers_[i].accumulator -= tickers_[i].period;
      auto fn = tickers_[i].fn;
      guardedFn(fn, "ticker");
    }
  }
  std::erase_if(tickers_, [](const Ticker& t) { return !t.fn; });
}

void Engine::runStarts() {
  // The size is read on every turn: a start() that enables further components has them started in
  // this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    auto c = startQueue_[i].lock();
    if (!c) continue;
    c->startQueued_ = false;
    if (!c->live_ || c->started_ || !c->gameObject_) continue;  // queued again when re-enabled
    // Set before the call, so a start() that throws is not tried again.
    c->started_ = true;
    guarded(*c, "start", [&] { c->start(); });
    // start() may have disabled its own component. It then stays off the lists, and
    // enableComponent() adds it when it is enabled again.
    if (c->live_) {
      for (int l = 0; l < 3; ++l)
        if (c->hooks_ & kListHook[l]) addToList(*c, l);
    }
  }
  startQueue_.clear();
}

void Engine::runHookList(int l) {
  compactList(l);
  auto& list = lists_[l];
  // Components added during the walk lie beyond n and are first called on the next pass. Removal
  // blanks entries without shrinking the list, so the indexes stay valid.
  const std::size_t n = list.size();
  switch (l) {
    case kUpdate:
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list[i]) guarded(*c, "update", [c] { c->update(); });
      break;
    case kLate:
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list[i]) guarded(*c, "lateUpdate", [c] { c->lateUpdate(); });
      break;
    default:
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list[i]) guarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
      break;
  }
}

void Engine::addToList(Component& c, int l) {
  // A slot of -1 means not listed; anything else makes a second add harmless.
  if (c.slot_[l] >= 0) return;
  c.slot_[l] = static_cast<int>(lists_[l].size());
  lists_[l].push_back(&c);
}

void Engine::removeFromList(Component& c, int l) {
  const int s = c.slot_[l];
  if (s < 0) return;
  // Blanks the entry only if it still holds this component, and leaves the closing up to
  // compactList().
  if (static_cast<std::size_t>(s) < lists_[l].size() && lists_[l][s] == &c) {
    lists_[l][s] = nullptr;
    listDirty_[l] = true;
  }
  c.slot_[l] = -1;
}

// Closes the gaps while keeping the order and updates the slots: [A, null, C] becomes [A, C], and
// C's slot goes from 2 to 1.
void Engine::compactList(int l) {
  if (!listDirty_[l]) return;
  auto& list = lists_[l];
  std::size_t out = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Component* c = list[i]) {
      c->slot_[l] = static_cast<int>(out);
      list[out++] = c;
    }
  }
  list.resize(out);
  listDirty_[l] = false;
}

void Engine::runRoutines() {
  const std::size_t n = routineOwners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto c = routineOwners_[i].lock();
    // Only destroyed or detached components are skipped; being disabled does not by itself stop
    // routines here.
    if (!c || !c->gameObject_ || c->destroyed_) continue;
    c->resuming_ = true;
    // Finished routines stay in place until the loop ends, so the indexes hold, and a routine
    // added meanwhile is reached in this pass.
    for (std::size_t j = 0; j < c->routines_.size(); ++j) {
      if (c->routines_[j].ready()) c->routines_[j].resume();
    }
    c->resuming_ = false;
    std::erase_if(c->routines_, [](const Routine& r) { return r.isDone() || r.cancelled(); });
  }
  std::erase_if(routineOwners_, [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    if (c && !c->routines_.empty() && c->gameObject_) return false;
    // Clearing the flag lets trackRoutines() list the component again when it next has routines.
    if (c) c->inRoutineList_ = false;
    return true;
  });
}

void Engine::trackRoutines(Component& c) {
  if (c.inRoutineList_) return;
  c.inRoutineList_ = true;
  // Needs a component already owned by a shared_ptr; otherwise shared_from_this() throws.
  routineOwners_.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
}

// ---- lifecycle ----

void Engine::activateComponent(Component& c) {
  if (c.destroyed_ || !c.gameObject_) return;
  // awake runs once, even for a component that is disabled, and always ahead of its first onEnable
  // from here.
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, "awake", [&] { c.awake(); });
  }
  // Tested after awake, which may itself have disabled the component or asked for its destruction.
  if (c.enabled_ && c.gameObject_ && c.gameObject_->activeInHierarchy() && !c.isDestroyPending())
    enableComponent(c);
}

void Engine::enableComponent(Component& c) {
  if (c.live_ || c.destroyed_) return;
  c.live_ = true;
  HierarchyVersion::bump();
  guarded(c, "onEnable", [&] { c.onEnable(); });
  // onEnable may have disabled the component again; queueing or listing it now would be wrong.
  if (!c.live_) return;
  // A component that has not started is only queued, so none of its update hooks can run before
  // start. startQueued_ keeps quick disable and enable pairs from queueing it twice.
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
    }
  } else {
    for (int l = 0; l < 3; ++l)
      if (c.hooks_ & kListHook[l]) addToList(c, l);
  }
}

void Engine::disableComponent(Component& c) {
  if (!c.live_) return;
  // Cleared before onDisable runs, so disabling again from inside the callback returns at once.
  c.live_ = false;
  HierarchyVersion::bump();
  for (int l = 0; l < 3; ++l) removeFromList(c, l);
  guarded(c, "onDisable", [&] { c.onDisable(); });
}

// Takes the component off the lists without calling onDisable, for teardown that has already made
// its callbacks.
void Engine::forgetComponent(Component& c) {
  c.live_ = false;
  HierarchyVersion::bump();
  for (int l = 0; l < 3; ++l) removeFromList(c, l);
}

void Engine::scheduleDestroy(Object& object) {
  if (object.isDestroyPending()) return;
  if (dynamic_cast<Transform*>(&object)) {
    Log::warning("a Transform cannot be destroyed; destroy its GameObject instead");
    return;
  }
  // The queue holds a shared pointer, so the object stays alive until runDestroys() reaches it
  // even if its other owners let go.
  auto held = object.weak_from_this().lock();
  if (!held) {
    Log::warning("destroy: the object is not owned by the engine");
    return;
  }
  object.destroyPending_ = true;
  destroyQueue_.push_back(std::move(held));
}

void Engine::atEndOfFrame(std::function<void()> fn) {
  if (!fn) return;
  // Outside a frame there is no end to wait for, so the work runs immediately.
  if (inFrame_)
    endOfFrame_.push_back(std::move(fn));
  else
    guardedFn(fn, "end-of-frame work");
}

void Engine::runDestroys() {
  while (!destroyQueue_.empty()) {
    // Moved out because onDestroy may schedule more objects; the outer loop takes those in the
    // same call.
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& obj : batch) {
      // If a parent and its child are both queued, destroying the parent also marks the child,
      // which is then skipped here.
      if (obj->destroyed_) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj.get()))
        destroyTree(*go, true);
      else if (auto* c = dynamic_cast<Component*>(obj.get()))
        destroyComponent(*c);
    }
  }
}

void Engine::destroyNow(GameObject& go) {
  if (!go.destroyed_) destroyTree(go, true);
}

namespace {

void callOnDestroyOf(GameObject& go) {
  // A copy, so an onDestroy that adds or removes components does not disturb the loop.
  const auto components = go.components();
  for (const auto& c : components) {
    if (c->isDestroyed()) continue;
    // Only components whose awake was called get onDestroy, and those that have left this object
    // meanwhile are passed over.
    if (c->gameObject() == &go && c->awoken()) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
  }
}

// The object, then its children depth first, without recursion (trees may be very deep).
void callOnDestroy(GameObject& go) {
  callOnDestroyOf(go);
  // Each entry pairs an object with the index of its next child. For A with children B and C, and
  // D under B, the order is A, B, D, C. The shared pointers keep objects alive if a callback drops
  // them.
  std::vector<std::pair<std::shared_ptr<GameObject>, std::size_t>> frames;
  frames.emplace_back(go.shared(), 0);
  while (!frames.empty()) {
    Transform& t = frames.back().first->transform();
    const std::size_t i = frames.back().second++;
    if (i >= t.childCount()) {
      frames.pop_back();
      continue;
    }
    GameObject& child = *t.getChild(i)->gameObject();
    callOnDestroyOf(child);
    frames.emplace_back(child.shared(), 0);
  }
}

}  // namespace

void Engine::destroyTree(GameObject& go, bool detach) {
  // The parent's child list may hold the last reference, which detachFromParent() would release
  // while `go` is still in use.
  std::shared_ptr<GameObject> keep = go.shared();
  go.destroyPending_ = true;
  go.refreshActive(false);  // onDisable down the tree, routines stopped
  // Called while the tree is still whole, so each onDestroy can still reach parents, children and
  // other components.
  callOnDestroy(go);
  // Everything below is gone for good now.
  std::vector<GameObject*> stack{&go};
  // Every parent is recorded before its children, so walking this backwards reaches the deepest
  // objects first.
  std::vector<GameObject*> visited;
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    visited.push_back(g);
    g->destroyed_ = true;
    g->destroyPending_ = true;
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_) {
      // onDestroy may have enabled something again; no list may keep a raw pointer to a component
      // about to be released.
      forgetComponent(*c);
      c->routines_.clear();
      c->destroyed_ = true;
    }
    for (auto& child : g->transform_->children_) stack.push_back(child.get());
  }
  if (detach) go.transform_->detachFromParent();
  // Release children and components even if someone still holds this object: deepest first,
  // so each node is released after everything below it.
  for (auto it = visited.rbegin(); it != visited.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_)
      if (c != g->transform_) c->gameObject_ = nullptr;
    // The transform stays, with its gameObject_ intact, so a destroyed object that someone still
    // holds keeps a usable transform.
    g->components_.assign(1, g->transform_);
    auto children = std::move(g->transform_->children_);
    g->transform_->children_.clear();
    for (auto& child : children) {
      child->transform_->parent_ = nullptr;
      child->transform_->moved();
    }
  }
}

void Engine::destroyComponent(Component& c) {
  GameObject* go = c.gameObject_;
  if (!go || c.destroyed_) return;
  // Erasing it from components_ below may drop the last other reference while `c` is still in use.
  std::shared_ptr<Component> keep = std::static_pointer_cast<Component>(c.shared_from_this());
  disableComponent(c);
  c.routines_.clear();
  if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
  // Until gameObject_ is cleared, onDestroy can enable the component again, so it is taken off the
  // lists once more.
  forgetComponent(c);
  c.destroyed_ = true;
  std::erase_if(go->components_,
                [&](const std::shared_ptr<Component>& p) { return p.get() == &c; });
  c.gameObject_ = nullptr;
}

// ---- focus, pause, clock ----

namespace {

template <class Fn>
void forEachLiveComponent(Fn&& fn) {
  // Collected first because the callbacks may change the hierarchy. The shared pointers keep the
  // targets alive, and the second check skips those that an earlier callback disabled.
  std::vector<std::shared_ptr<Component>> targets;
  for (Scene* scene : SceneManager::loadedScenes()) {
    for (const auto& root : scene->rootGameObjects()) {
      root->visit(false, [&](const GameObject& go) {
        for (const auto& c : go.components())
          if (c->isActiveAndEnabled()) targets.push_back(c);
        return false;
      });
    }
  }
  for (auto& c : targets)
    if (c->isActiveAndEnabled()) fn(*c);
}

}  // namespace

void Engine::setFocus(bool focused) {
  // Application is updated before the components are told, here and in setPause().
  Application::setFocused(focused);
  forEachLiveComponent([&](Component& c) {
    guarded(c, "onApplicationFocus", [&] { c.onApplicationFocus(focused); });
  });
}

void Engine::setPause(bool paused) {
  Application::setPaused(paused);
  forEachLiveComponent([&](Component& c) {
    guarded(c, "onApplicationPause", [&] { c.onApplicationPause(paused); });
  });
}

double Engine::realtimeSinceStartup() const {
  // In a deterministic run this is the sum of the steps, so it stands still within a frame and
  // repeats from run to run.
  if (deterministic_) return Time::unscaledTime_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void destroy(Object& object) { Engine::instance().scheduleDestroy(object); }

}  // namespace engine
