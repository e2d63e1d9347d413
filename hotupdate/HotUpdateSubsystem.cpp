// The hot update: its manager starts clean after a quit or restart.
#include "host/SubsystemRecord.h"
#include "hotupdate/HotUpdateSettingKeys.h"
#include "hotupdate/UpdateMgr.h"

LH_SUBSYSTEM(hotupdate) {
  SubsystemRecord r;
  r.needs = {"host", "http"};
  r.clear = {{400, false, [] { HotUpdate::UpdateMgr::Instance()->clearInfo(); }}};
  r.settings = {HotUpdate::keys::kMaxListBytes, HotUpdate::keys::kManifestRetryDelay};
  return r;
}
