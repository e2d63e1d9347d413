#pragma once

#include <vector>

#include "platform/ActivityStandIn.h"

namespace platform {

// The activity's analytics events: one engine-log line per event.
class AnalyticsStandIn : public ActivityStandIn {
 public:
  static const std::vector<NativeContract::Method>& contract();

  explicit AnalyticsStandIn(const Context&) {}
  void serve(ActivityMethodTable& table) override;
};

}  // namespace platform
