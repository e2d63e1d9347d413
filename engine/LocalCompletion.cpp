#include "engine/LocalCompletion.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EngineSettingKeys.h"
#include "engine/Time.h"

namespace engine {

namespace {

long long framesSetting(const SettingKey& key) { return Application::settings().whole(key); }

}  // namespace

long long LocalCompletion::localFrames() { return framesSetting(keys::kLocalWorkFrames); }

long long LocalCompletion::peerFrames() { return framesSetting(keys::kPeerWorkFrames); }

std::shared_ptr<LocalCompletion> LocalCompletion::expect() { return expectAfter(localFrames()); }

std::shared_ptr<LocalCompletion> LocalCompletion::expectPeer() { return expectAfter(peerFrames()); }

std::shared_ptr<LocalCompletion> LocalCompletion::expectAfter(long long frames) {
  std::shared_ptr<LocalCompletion> c(new LocalCompletion());
  Engine& e = Engine::instance();
  if (e.deterministic()) {
    c->scheduled_ = true;
    // Asked inside frame n or between frames n and n + 1: counted from n either way.
    e.atFrameStart(Time::frameCount() + frames, [c] { c->deliver(); });
  }
  return c;
}

std::shared_ptr<LocalCompletion> LocalCompletion::expectIn(long long frames,
                                                           std::function<void()> onDue) {
  std::shared_ptr<LocalCompletion> c(new LocalCompletion());
  Engine& e = Engine::instance();
  if (!e.deterministic()) {
    if (onDue) onDue();
    return c;
  }
  c->scheduled_ = true;
  c->onDue_ = std::move(onDue);
  e.atFrameStart(Time::frameCount() + std::max(1LL, frames), [c] { c->deliver(); });
  return c;
}

long long LocalCompletion::framesFor(std::chrono::milliseconds latency) {
  const long long fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate()
                                                           : Application::kDefaultFrameRate;
  // Clamped first so the product cannot overflow (a day is far beyond any stand-in latency).
  const long long ms = std::clamp<long long>(latency.count(), 0, 86'400'000LL);
  return std::max(1LL, (ms * fps + 999) / 1000);
}

void LocalCompletion::finish(std::function<void()> onMain) {
  if (!scheduled_) {
    Engine::instance().post(std::move(onMain));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    onMain_ = std::move(onMain);
    done_ = true;
  }
  finished_.notify_all();
}

void LocalCompletion::cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  finished_.notify_all();
}

void LocalCompletion::deliver() {
  if (auto due = std::move(onDue_)) due();
  std::function<void()> fn;
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_ || cancelled_; });
    fn = std::move(onMain_);
    onMain_ = nullptr;
  }
  delivered_ = true;
  if (fn) fn();
}

}  // namespace engine
