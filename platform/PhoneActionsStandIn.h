#pragma once

#include <vector>

#include "platform/ActivityStandIn.h"

namespace platform {

// What the activity would do on the phone (restart, vibrate, join a chat group): one engine-log
// line each.
class PhoneActionsStandIn : public ActivityStandIn {
 public:
  static const std::vector<NativeContract::Method>& contract();

  explicit PhoneActionsStandIn(const Context&) {}
  void serve(ActivityMethodTable& table) override;
};

}  // namespace platform
