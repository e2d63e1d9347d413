/*
 * Collects graphics whose mesh is out of date and rebuilds them in one pass at the end of the
 * frame. Marking queues a weak reference and schedules a pass unless one is already waiting; the
 * pass settles the layout, then rebuilds the queued graphics that are still alive and dirty.
 */
#include "engine/ui/GraphicRebuilder.h"

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

struct State {
  std::vector<std::weak_ptr<Graphic>> pending;
  // Expires when the last callback holding the token is gone, which lets the next mark schedule
  // again.
  std::weak_ptr<int> scheduled;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void GraphicRebuilder::markForRebuild(Graphic& graphic) {
  State& s = state();
  s.pending.push_back(std::static_pointer_cast<Graphic>(graphic.shared_from_this()));
  if (!s.scheduled.expired()) return;
  auto token = std::make_shared<int>(0);
  s.scheduled = token;
  Engine& engine = Engine::instance();
  if (engine.inFrame())
    engine.atEndOfFrame([token] { rebuildPending(); });
  else
    engine.post([token] { Engine::instance().atEndOfFrame([token] { rebuildPending(); }); });
}

void GraphicRebuilder::rebuildPending() {
  LayoutRebuilder::rebuildPending();  // sizes first: meshes follow the rectangles
  State& s = state();
  s.scheduled.reset();
  // Taken out before the loop, so marking a graphic during a rebuild does not alter the vector
  // being walked.
  auto pending = std::move(s.pending);
  s.pending.clear();
  for (const auto& w : pending) {
    auto g = w.lock();
    // Marked twice: the first rebuild cleared the flag.
    if (g && g->gameObject() && !g->isDestroyed() && g->verticesDirty()) g->rebuild();
  }
}

std::size_t GraphicRebuilder::pendingCount() { return state().pending.size(); }

}  // namespace engine
