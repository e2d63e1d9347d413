/*
 * Serves the store's consent, exit and login calls. Consent and exit are logged, while login posts
 * a callback to the thread passed in through the context. The account is read once at
 * construction.
 */
#include "platform/StoreChannelStandIn.h"

#include "engine/Log.h"
#include "platform/StandInSettings.h"

namespace platform {

const std::vector<NativeContract::Method>& StoreChannelStandIn::contract() {
  using T = ActivityType;
  static const std::vector<NativeContract::Method> methods = {
      {"vor_mi_useragreed", {}, T::None},
      {"vor_mi_login", {T::Listener}, T::None},
      {"vor_mi_exit", {}, T::None},
  };
  return methods;
}

StoreChannelStandIn::StoreChannelStandIn(const Context& context) : native_(context.native) {
  const StandInSettings settings(context.settings, "desktop activity");
  settings.readText("miUid", miUid_);
  settings.readText("miSession", miSession_);
}

void StoreChannelStandIn::serve(ActivityMethodTable& table) {
  const auto& c = contract();
  on(table, c, "vor_mi_useragreed",
     answersNothing([](auto&) { engine::Log::info("mi user agreed"); }));
  on(table, c, "vor_mi_exit", answersNothing([](auto&) { engine::Log::info("mi exit"); }));
  on(table, c, "vor_mi_login", answersNothing([this](auto& args) {
       // Listener, uid and session are captured by value on the calling thread, so the posted work
       // uses neither args nor this object.
       native_.post([l = listener(args, 0), uid = miUid_, session = miSession_] {
         l->miCallback_2(uid, session);
       });
     }));
}

}  // namespace platform
