/*
 * Answers the analytics methods by writing the event's one text argument to the engine log. The
 * contract fixes names and kinds, and serve binds a handler to every entry in it.
 */
#include "platform/AnalyticsStandIn.h"

#include "engine/Log.h"

namespace platform {

const std::vector<NativeContract::Method>& AnalyticsStandIn::contract() {
  using T = ActivityType;
  static const std::vector<NativeContract::Method> methods = {
      {"vor_call_android_td_event_register", {T::String}, T::None},
      {"vor_call_android_td_event_login", {T::String}, T::None},
      {"vor_call_android_td_event_createrole", {T::String}, T::None},
      {"vor_call_android_td_event_custom", {T::String}, T::None},
  };
  return methods;
}

void AnalyticsStandIn::serve(ActivityMethodTable& table) {
  const auto& c = contract();
  auto event = [&](const char* method, const char* line) {
    // The prefix is built once and copied into the handler, which outlives this call; the outer
    // lambda may capture by reference because it is used just within serve. A login event with
    // "42" logs "analytics login 42".
    std::string prefix = std::string(line) + " ";
    on(table, c, method,
       answersNothing([prefix](auto& args) { engine::Log::info(prefix + text(args, 0)); }));
  };
  event("vor_call_android_td_event_register", "analytics register");
  event("vor_call_android_td_event_login", "analytics login");
  event("vor_call_android_td_event_createrole", "analytics create role");
  event("vor_call_android_td_event_custom", "analytics custom");
}

}  // namespace platform
