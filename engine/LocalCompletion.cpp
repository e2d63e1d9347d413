#include "engine/LocalCompletion.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {

long long framesSetting(const char* key) {
  return std::max(1LL, Application::settings().getInt(key, 1));
}

}  // namespace

long long LocalCompletion::localFrames() { return framesSetting("engine.localWorkFrames"); }

long long LocalCompletion::peerFrames() { return framesSetting("engine.peerWorkFrames"); }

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
