#pragma once

#include <string>
#include <vector>

#include "platform/ActivityStandIn.h"

namespace platform {

// The store channel's account calls through the activity: consent and exit are logged, a
// login reports the settings' account from the activity's thread.
//   miUid, miSession   what a login reports ("desktop-uid", "desktop-session")
class StoreChannelStandIn : public ActivityStandIn {
 public:
  static const std::vector<NativeContract::Method>& contract();

  explicit StoreChannelStandIn(const Context& context);
  void serve(ActivityMethodTable& table) override;

 private:
  CallbackThread& native_;
  std::string miUid_ = "desktop-uid";
  std::string miSession_ = "desktop-session";
};

}  // namespace platform
