#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ActivityStandIn.h"
#include "platform/NativeContract.h"

namespace platform {

// The stand-ins the desktop activity is made of, as the subsystems' records register them.
class ActivityStandIns {
 public:
  struct Entry {
    std::string name;
    const std::vector<NativeContract::Method>* contract;
    std::function<std::unique_ptr<ActivityStandIn>(const ActivityStandIn::Context&)> make;
  };

  // T offers static contract() and a constructor taking the context.
  template <class T>
  static void add(std::string name) {
    add({std::move(name), &T::contract(),
         [](const ActivityStandIn::Context& c) { return std::make_unique<T>(c); }});
  }
  static void add(Entry entry);

  // Every registered stand-in. The records register theirs when the linked subsystems start,
  // which this does first when nothing has started them yet (a tool or test that makes an
  // activity before any boot).
  static const std::vector<Entry>& all();
};

}  // namespace platform
