// Leaderboards, achievements and the sign-in check: XGameCenterWaper and XGoogleGameWaper.
#include "host/SubsystemRecord.h"
#include "platform/gamecenter/GameCenterBindings.h"

LH_SUBSYSTEM(gamecenter) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishGameCenter;
  return r;
}
