/*
 * Puts the mutable process-wide values back to the defaults in their declarations; a field added
 * there needs its line here too.
 */
#include "host/AppConst.h"

void AppConst::reset() {
  launch_count = 0;
  UpdateResUrl.clear();
  UpdateResUrl_mvd.clear();
  miniVersion.clear();
  redirectUrl.clear();
  flyerID = "--";
  ironID = "--";
  adToken = "--";
  helpID = "--";
  isDebug = true;
  isCanLog = false;
  gameID.clear();
  gameChannel.clear();
  mvd_version = 0;
  mvd_visiSize = 1;
  mvd_visiNum = 15;
  launchTime = 0;
  isUpdated = false;
  isPrivacy = false;
}
