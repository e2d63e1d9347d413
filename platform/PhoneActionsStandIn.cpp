/*
 * Serves three phone actions by writing log lines, with no state of its own and nothing captured
 * by the handlers.
 */
#include "platform/PhoneActionsStandIn.h"

#include <string>

#include "engine/Log.h"

namespace platform {

const std::vector<NativeContract::Method>& PhoneActionsStandIn::contract() {
  using T = ActivityType;
  static const std::vector<NativeContract::Method> methods = {
      {"restartApp", {}, T::None},
      {"vor_call_android_set_vibrator", {T::Int}, T::None},
      {"vor_call_android_join_q_group", {T::String, T::String}, T::None},
  };
  return methods;
}

void PhoneActionsStandIn::serve(ActivityMethodTable& table) {
  const auto& c = contract();
  on(table, c, "restartApp", answersNothing([](auto&) { engine::Log::info("restart app"); }));
  on(table, c, "vor_call_android_set_vibrator", answersNothing([](auto& args) {
       // std::get needs an int32_t in args[0], which is what T::Int declares in contract(); if the
       // two drift apart, it throws std::bad_variant_access.
       engine::Log::info("vibrate " + std::to_string(std::get<std::int32_t>(args[0])));
     }));
  // The group key stays out of the log.
  on(table, c, "vor_call_android_join_q_group",
     answersNothing([](auto& args) { engine::Log::info("join group " + text(args, 0)); }));
}

}  // namespace platform
