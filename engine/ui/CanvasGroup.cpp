/*
 * Combines the group settings that apply to an object by walking from it towards the root: alphas
 * multiply, while interaction and raycasts need every visited group to agree. The three queries
 * share walkGroups() and differ only in their callback.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {

// Calls fn for every enabled group from `go` up, until one ignores its parents or fn says stop.
template <class Fn>
void walkGroups(const GameObject& go, Fn&& fn) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    const GameObject* g = t->gameObject();
    if (!g) break;
    bool stop = false;
    for (const auto& c : g->components()) {
      auto* group = UiRoles::of(*c).group(c.get());
      // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk either.
      if (!group || !group->enabled()) continue;
      // Only a note to stop: the remaining groups on this same object are still visited.
      if (!fn(*group) || group->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& go) {
  float a = 1;
  walkGroups(go, [&](const CanvasGroup& g) {
    // Alpha 0.5 here and 0.5 on a parent give 0.25.
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& go) {
  bool ok = true;
  walkGroups(go, [&](const CanvasGroup& g) {
    ok = ok && g.interactable;
    return ok;
  });
  return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& go) {
  bool ok = true;
  walkGroups(go, [&](const CanvasGroup& g) {
    ok = ok && g.blocksRaycasts;
    return ok;
  });
  return ok;
}

void CanvasGroup::registerType() {
  ComponentRegistry::instance()
      .add<CanvasGroup>()
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
