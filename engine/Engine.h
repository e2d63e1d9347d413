#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

// Points in a frame where the host can hook in, in the order they run:
//   FrameStart → (posted work) → (fixed ticks and tickers) → (start) → (update) → AfterUpdate →
//   (routines) → (lateUpdate) → AfterLateUpdate → (deferred destroys, scene loads) → FrameEnd
enum class FramePhase { FrameStart, AfterUpdate, AfterLateUpdate, FrameEnd };

// The one engine of the process: owns the frame loop, the lifecycle bookkeeping of components,
// the posted-work queue and the steady tickers. Everything but post() and requestQuit() is for
// the main thread.
class Engine {
 public:
  using Handle = std::uint64_t;

  static Engine& instance();
  // Drops every object and scene (no hooks run), pending work, tickers and hooks; resets time,
  // application settings and the build list. For tests and restarts.
  static void reset();

  // Deterministic mode: step(dt) runs one frame with exactly that delta; no sleeping and no
  // wall clock (realtimeSinceStartup follows frame time).
  void setDeterministic(bool on) { deterministic_ = on; }
  bool deterministic() const { return deterministic_; }
  // Runs one frame of `unscaledDelta` seconds.
  void step(double unscaledDelta);
  // Runs frames paced to Application::targetFrameRate() until quit() / requestQuit() or
  // `maxFrames` frames; returns the number of frames run. In deterministic mode each frame is
  // stepped with 1/targetFrameRate and nothing sleeps.
  long long run(std::optional<long long> maxFrames = std::nullopt);
  // Ends run() after the current frame. requestQuit() only sets an atomic flag: safe from a
  // signal handler or any thread.
  void quit() { requestQuit(); }
  void requestQuit() noexcept { quitRequested_.store(true, std::memory_order_relaxed); }
  bool quitRequested() const noexcept { return quitRequested_.load(std::memory_order_relaxed); }
  bool inFrame() const { return inFrame_; }

  // Thread-safe: `fn` runs on the main thread at the start of the next frame.
  void post(std::function<void()> fn);
  std::size_t pendingPosts() const;

  // Main thread: `fn` runs at the start of frame `frame` (Time::frameCount()), before posted
  // work, in the order added; for a frame already begun, at the start of the next.
  void atFrameStart(long long frame, std::function<void()> fn);

  // A steady main-thread tick at `rateHz` (unscaled time), run with the fixed ticks of a frame.
  Handle addTicker(double rateHz, std::function<void()> fn);
  void removeTicker(Handle handle);
  // A per-frame hook at `phase`; hooks of one phase run in the order added.
  Handle addHook(FramePhase phase, std::function<void()> fn);
  void removeHook(Handle handle);
  // The hook is still there (reset() drops every hook).
  bool hasHook(Handle handle) const;
  Handle onFrameStart(std::function<void()> fn) {
    return addHook(FramePhase::FrameStart, std::move(fn));
  }
  Handle onUpdateDone(std::function<void()> fn) {
    return addHook(FramePhase::AfterUpdate, std::move(fn));
  }
  Handle onLateUpdateDone(std::function<void()> fn) {
    return addHook(FramePhase::AfterLateUpdate, std::move(fn));
  }
  Handle onFrameEnd(std::function<void()> fn) {
    return addHook(FramePhase::FrameEnd, std::move(fn));
  }

  // Delivers onApplicationFocus / onApplicationPause to every active, enabled component.
  void setFocus(bool focused);
  void setPause(bool paused);

  // Seconds since the engine started (wall clock), or frame time in deterministic mode.
  double realtimeSinceStartup() const;

  // Lifecycle bookkeeping used by GameObject and Component.
  void activateComponent(Component& c);  // object became active (awake + onEnable if enabled)
  void enableComponent(Component& c);    // onEnable, queue start or join the hook lists
  void disableComponent(Component& c);   // onDisable, leave the hook lists
  void scheduleDestroy(Object& object);
  void trackRoutines(Component& c);
  void forgetComponent(Component& c);  // it is going away: drop every reference to it
  // Immediately destroys a whole object tree (hooks run), e.g. when a scene is unloaded.
  void destroyNow(GameObject& go);
  // Runs `fn` at the end of the current frame (or now, outside a frame).
  void atEndOfFrame(std::function<void()> fn);

 private:
  Engine();
  struct Ticker {
    Handle id;
    double period;
    double accumulator;
    std::function<void()> fn;
  };
  struct HookEntry {
    Handle id;
    FramePhase phase;
    std::function<void()> fn;
  };

  void runPosted();
  void runFrameWork();
  void runFixed(double scaledDelta, double unscaledDelta);
  // Advances the steady tickers by `seconds` of unscaled time, running those that fall due.
  void advanceTickers(double seconds);
  // Paced mode, between frames: runs posted work as it arrives and tickers at their own rate
  // until `deadline`, sleeping otherwise.
  void idleUntil(std::chrono::steady_clock::time_point deadline);
  // Unscaled time since the tickers last advanced (paced mode), and restarts that count.
  double takeTickerTime();
  void runStarts();
  void runHookList(int list);
  void runRoutines();
  void runPhaseHooks(FramePhase phase);
  void runDestroys();
  void addToList(Component& c, int list);
  void removeFromList(Component& c, int list);
  void compactList(int list);
  void destroyTree(GameObject& go, bool detach);
  void destroyComponent(Component& c);
  void clearAll();

  bool deterministic_ = false;
  bool inFrame_ = false;
  std::atomic<bool> quitRequested_{false};
  std::chrono::steady_clock::time_point started_;

  mutable std::mutex postMutex_;
  std::condition_variable postArrived_;
  std::chrono::steady_clock::time_point tickersAdvanced_{};
  std::deque<std::function<void()>> posted_;
  // posted_.size(), for a look without the lock; and until when idling looks for posted work
  // before it sleeps (set when posted work ran: more tends to follow within microseconds).
  std::atomic<std::size_t> postedCount_{0};
  std::chrono::steady_clock::time_point postsHotUntil_{};
  std::multimap<long long, std::function<void()>> atFrame_;

  double fixedAccumulator_ = 0;
  Handle nextHandle_ = 1;
  std::vector<Ticker> tickers_;
  std::vector<HookEntry> hooks_;

  std::vector<Component*> lists_[3];  // update, lateUpdate, fixedUpdate; null = removed
  bool listDirty_[3] = {false, false, false};
  std::vector<std::weak_ptr<Component>> startQueue_;
  std::vector<std::weak_ptr<Component>> routineOwners_;
  std::vector<std::shared_ptr<Object>> destroyQueue_;
  std::vector<std::function<void()>> endOfFrame_;
};

}  // namespace engine
