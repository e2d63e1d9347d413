// The analytics entry points: XTDWaper and XJWaper.
#include "host/SubsystemRecord.h"
#include "platform/analytics/AnalyticsBindings.h"

LH_SUBSYSTEM(analytics) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishAnalytics;
  return r;
}
