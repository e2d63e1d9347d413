#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Raising one UI event on an object: every active and enabled component of the object that
// handles it gets it, in component order. A handler's failure is logged; the others still run.
class ExecuteEvents {
 public:
  template <class Handler, class Data>
  static bool execute(GameObject* go, Data& data, void (Handler::*fn)(Data&)) {
    if (!go || go->isDestroyed() || !go->activeInHierarchy()) return false;
    bool any = false;
    const auto components = go->components();  // a handler may add or remove components
    for (const auto& c : components) {
      auto* h = dynamic_cast<Handler*>(c.get());
      if (!h || !c->isActiveAndEnabled()) continue;
      any = true;
      try {
        (h->*fn)(data);
      } catch (const std::exception& e) {
        Log::error(std::string(c->typeName()) + " UI event failed: " + e.what());
      } catch (...) {
        Log::error(std::string(c->typeName()) + " UI event failed");
      }
    }
    return any;
  }
  template <class Handler, class Data>
  static bool execute(const std::shared_ptr<GameObject>& go, Data& data,
                      void (Handler::*fn)(Data&)) {
    return execute<Handler, Data>(go.get(), data, fn);
  }

  template <class Handler>
  static bool canHandle(const GameObject* go) {
    if (!go || go->isDestroyed() || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
  }

  // The first object from `go` up its parents that handles the event; null when none.
  template <class Handler>
  static std::shared_ptr<GameObject> getEventHandler(const GameObject* go) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
      GameObject* g = t->gameObject();
      if (canHandle<Handler>(g)) return g->shared();
    }
    return nullptr;
  }

  // Raises the event on the first object from `go` up that handles it; that object, or null.
  template <class Handler, class Data>
  static std::shared_ptr<GameObject> executeHierarchy(const GameObject* go, Data& data,
                                                      void (Handler::*fn)(Data&)) {
    auto target = getEventHandler<Handler>(go);
    if (target) execute<Handler, Data>(target.get(), data, fn);
    return target;
  }
};

}  // namespace engine
