// The native call bridge: the desktop activity's stand-ins, one per service.
#include "host/SubsystemRecord.h"
#include "platform/ActivityStandIns.h"
#include "platform/AnalyticsStandIn.h"
#include "platform/ChannelAdsStandIn.h"
#include "platform/DeviceFactsStandIn.h"
#include "platform/PhoneActionsStandIn.h"
#include "platform/PlatformSettingKeys.h"
#include "platform/StoreChannelStandIn.h"

LH_SUBSYSTEM(platform) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.standIns = [] {
    using namespace platform;
    ActivityStandIns::add<DeviceFactsStandIn>("device facts");
    ActivityStandIns::add<PhoneActionsStandIn>("phone actions");
    ActivityStandIns::add<AnalyticsStandIn>("analytics");
    ActivityStandIns::add<StoreChannelStandIn>("store channel");
    ActivityStandIns::add<ChannelAdsStandIn>("channel ads");
  };
  r.settings.assign(platform::keys::all().begin(), platform::keys::all().end());
  return r;
}
