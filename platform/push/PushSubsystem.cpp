// Local notifications: XPushWaper.
#include "host/SubsystemRecord.h"
#include "platform/push/PushBindings.h"

// Registers local notifications as a subsystem that needs "host".
LH_SUBSYSTEM(push) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishPush;
  return r;
}
