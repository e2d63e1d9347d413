#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/ActivityStandIn.h"

namespace platform {

// The store channel's rewarded ads through the activity. A load makes one ad ready, a show
// uses it up; every answer comes from the activity's thread.
//   adLoadFails   ad loads report failure instead of success (false)
//   adFailCode    the code a failed load reports ("-1")
//   adClicked     a shown ad also reports a click (false)
// Each may be a list that successive loads (adLoadFails, adFailCode) or shows (adClicked)
// take in turn, the last entry repeating.
class ChannelAdsStandIn : public ActivityStandIn {
 public:
  static const std::vector<NativeContract::Method>& contract();

  explicit ChannelAdsStandIn(const Context& context);
  void serve(ActivityMethodTable& table) override;

 private:
  CallbackThread& native_;
  std::vector<bool> adLoadFails_{false};
  std::vector<std::string> adFailCode_{"-1"};
  std::vector<bool> adClicked_{false};

  std::mutex mutex_;
  bool adReady_ = false;  // a loaded ad waits to be shown
  std::size_t loads_ = 0;
  std::size_t shows_ = 0;
};

}  // namespace platform
