/*
 * Maps a method name plus an exact list of argument kinds to a handler, by a linear scan of a
 * vector. define keeps that pair unique, so the first match in find is the sole one. A call goes
 * through resolve, which derives the kinds from the actual values, and then runs the handler.
 * There is no lock here, so changes and calls from several threads need ordering by the owner.
 */
#include "platform/ActivityMethodTable.h"

#include <algorithm>
#include <utility>

#include "platform/ActivityError.h"

namespace platform {

void ActivityMethodTable::define(std::string name, std::vector<ActivityType> params,
                                 Handler handler) {
  for (auto& m : methods_) {
    if (m.name == name && m.params == params) {
      m.handler = std::move(handler);
      return;
    }
  }
  methods_.push_back({std::move(name), std::move(params), std::move(handler)});
}

void ActivityMethodTable::remove(std::string_view name) {
  std::erase_if(methods_, [&](const Method& m) { return m.name == name; });
}

bool ActivityMethodTable::has(std::string_view name,
                              const std::vector<ActivityType>& params) const {
  return find(name, params) != nullptr;
}

const ActivityMethodTable::Method* ActivityMethodTable::find(
    std::string_view name, const std::vector<ActivityType>& params) const {
  for (const auto& m : methods_)
    if (m.name == name && m.params == params) return &m;
  return nullptr;
}

ActivityMethodTable::Handler ActivityMethodTable::resolve(
    std::string_view name, const std::vector<ActivityValue>& args) const {
  std::vector<ActivityType> kinds;
  kinds.reserve(args.size());
  for (const auto& a : args) kinds.push_back(activityTypeOf(a));
  const Method* m = find(name, kinds);
  // A method defined with an empty handler is reported like an absent one, although has still
  // finds it; running an empty std::function would throw bad_function_call instead.
  if (m == nullptr || !m->handler) throw ActivityError::noMethod(name, args);
  return m->handler;
}

ActivityValue ActivityMethodTable::invoke(std::string_view name,
                                          std::vector<ActivityValue>& args) const {
  // resolve hands back a copy, so a handler may redefine or remove its own method while it runs.
  return resolve(name, args)(args);
}

}  // namespace platform
