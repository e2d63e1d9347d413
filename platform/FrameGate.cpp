#include "platform/FrameGate.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/LocalCompletion.h"
#include "engine/Log.h"

namespace platform {

namespace {
// The gate whose held work runs on this thread now.
thread_local const FrameGate* tRunning = nullptr;
}  // namespace

struct FrameGate::Item {
  std::function<void()> work;
  std::shared_ptr<engine::LocalCompletion> done;
};

FrameGate::FrameGate(RunOnThread runOnThread)
    : runOnThread_(std::move(runOnThread)), link_(std::make_shared<Link>()) {
  link_->gate = this;
}

FrameGate::~FrameGate() {
  {
    std::lock_guard lock(link_->mutex);
    link_->gate = nullptr;
  }
  std::set<std::shared_ptr<Item>> left;
  {
    std::lock_guard lock(mutex_);
    left.swap(held_);
  }
  for (const auto& item : left) item->done->cancel();
}

bool FrameGate::holding() const {
  return tRunning == this || engine::Engine::instance().deterministic();
}

void FrameGate::hold(std::chrono::milliseconds latency, std::function<void()> work) {
  if (tRunning == this) {
    nested_.emplace_back(latency, std::move(work));
    return;
  }
  if (!engine::Engine::instance().deterministic()) {  // follow-ups of a run no longer held
    runOnThread_(std::move(work));
    return;
  }
  auto item = std::make_shared<Item>();
  item->work = std::move(work);
  {
    std::lock_guard lock(mutex_);
    held_.insert(item);
  }
  // Weak: the item holds its completion, which holds this until the item's frame.
  item->done = engine::LocalCompletion::expectIn(engine::LocalCompletion::framesFor(latency),
                                                 [link = link_, weak = std::weak_ptr<Item>(item)] {
                                                   std::lock_guard lock(link->mutex);
                                                   auto held = weak.lock();
                                                   if (link->gate && held)
                                                     link->gate->release(held);
                                                 });
}

void FrameGate::release(const std::shared_ptr<Item>& item) {
  runOnThread_([this, item] { runHeld(item); });
}

void FrameGate::runHeld(const std::shared_ptr<Item>& item) {
  tRunning = this;
  try {
    item->work();
  } catch (const std::exception& e) {
    engine::Log::error(std::string("sdk callback failed: ") + e.what());
  } catch (...) {
    engine::Log::error("sdk callback failed");
  }
  tRunning = nullptr;
  item->work = nullptr;  // its captures go here, on the owner's thread
  auto nested = std::move(nested_);
  nested_.clear();
  {
    std::lock_guard lock(mutex_);
    held_.erase(item);
  }
  // The main thread waits for this at the item's frame; the follow-ups are held from there.
  item->done->finish([link = link_, nested = std::move(nested)]() mutable {
    std::lock_guard lock(link->mutex);
    if (!link->gate) return;
    for (auto& [latency, work] : nested) link->gate->hold(latency, std::move(work));
  });
}

}  // namespace platform
