/*
 * Answers the ad methods by posting work to the activity's thread, except isReady, which answers
 * at once on the caller's thread. A load takes its outcome from the settings and on success sets
 * adReady_; a show clears that flag and reports through its listeners. mutex_ guards the flag and
 * both counters and is released before a listener runs, so a listener may call isReady.
 */
#include "platform/ChannelAdsStandIn.h"

#include <utility>

#include "platform/StandInSettings.h"

namespace platform {

const std::vector<NativeContract::Method>& ChannelAdsStandIn::contract() {
  using T = ActivityType;
  static const std::vector<NativeContract::Method> methods = {
      {"vor_ovm_ad_init", {T::String, T::Listener}, T::None},
      {"vor_ovm_ad_load", {T::String, T::String, T::Listener, T::Listener}, T::None},
      {"vor_ovm_ad_isReady", {}, T::Bool},
      {"vor_ovm_ad_show", {T::String, T::Listener, T::Listener, T::Listener}, T::None},
  };
  return methods;
}

ChannelAdsStandIn::ChannelAdsStandIn(const Context& context) : native_(context.native) {
  const StandInSettings settings(context.settings, "desktop activity");
  settings.readSteps("adLoadFails", adLoadFails_);
  settings.readSteps("adFailCode", adFailCode_);  // texts or whole numbers
  settings.readSteps("adClicked", adClicked_);
}

void ChannelAdsStandIn::serve(ActivityMethodTable& table) {
  const auto& c = contract();
  on(table, c, "vor_ovm_ad_init", answersNothing([this](auto& args) {
       // The lambda copies the shared_ptr, so the listener outlives the argument list.
       native_.post([l = listener(args, 1)] { l->miCallback(); });
     }));
  on(table, c, "vor_ovm_ad_load", answersNothing([this](auto& args) {
       native_.post(
           [this, tag = text(args, 0), loaded = listener(args, 2), failed = listener(args, 3)] {
             std::size_t n;
             {
               std::lock_guard lock(mutex_);
               n = loads_++;
             }
             // With adLoadFails true, false, load 0 fails and later loads succeed. A failed load
             // leaves adReady_ as it was.
             if (StandInSettings::step(adLoadFails_, n)) {
               failed->miCallback_2(tag, StandInSettings::step(adFailCode_, n));
               return;
             }
             {
               std::lock_guard lock(mutex_);
               // Set before the loaded callback, so an isReady call made from it finds true.
               adReady_ = true;
             }
             loaded->miCallback_1(tag);
           });
     }));
  on(table, c, "vor_ovm_ad_isReady", [this](auto&) -> ActivityValue {
    std::lock_guard lock(mutex_);
    return adReady_;
  });
  on(table, c, "vor_ovm_ad_show", answersNothing([this](auto& args) {
       native_.post([this, tag = text(args, 0), reward = listener(args, 1),
                     close = listener(args, 2), click = listener(args, 3)] {
         bool shown;
         std::size_t n = 0;
         {
           std::lock_guard lock(mutex_);
           // Reading and clearing together lets an ad be shown once: a successful load, then two
           // shows, closes with "true", then "false". The refused show does not advance shows_.
           shown = std::exchange(adReady_, false);
           if (shown) n = shows_++;
         }
         if (!shown) {
           close->miCallback_2(tag, "false");
           return;
         }
         if (StandInSettings::step(adClicked_, n)) click->miCallback_1(tag);
         reward->miCallback_1(tag);
         close->miCallback_2(tag, "true");
       });
     }));
}

}  // namespace platform
