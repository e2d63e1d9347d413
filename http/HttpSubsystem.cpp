// The scripts' HTTP requests.
#include "host/SubsystemRecord.h"
#include "http/HttpBindings.h"
#include "http/HttpSettingKeys.h"

// Builds the HTTP subsystem's record: it needs "host", publishes through publishHttp and brings
// the five HTTP settings.
LH_SUBSYSTEM(http) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishHttp;
  using namespace http::keys;
  r.settings = {kMaxResponseBytes, kStallTimeout, kPostTimeoutMs, kPostReadWriteTimeoutMs,
                kTickRate};
  return r;
}
