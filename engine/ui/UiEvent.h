#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

// A widget's event (a click, a new value): listeners run in the order they were added. A
// listener's failure is logged and the others still run; a listener may add or remove
// listeners, which counts from the next invoke.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Handle = int;

  Handle addListener(Listener fn) {
    listeners_.push_back({++lastHandle_, std::move(fn)});
    return lastHandle_;
  }
  void removeListener(Handle handle) {
    std::erase_if(listeners_, [handle](const Entry& e) { return e.handle == handle; });
  }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& e : copy) {
      if (!e.fn) continue;
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Log::error(std::string("UI event listener failed: ") + ex.what());
      } catch (...) {
        Log::error("UI event listener failed");
      }
    }
  }

 private:
  struct Entry {
    Handle handle;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  Handle lastHandle_ = 0;
};

}  // namespace engine
