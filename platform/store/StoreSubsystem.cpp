// The Xiaomi and Vivo store channels: XMiWaper and XVivoWaper for scripts, through the
// activity; results go through the host's callback queue.
#include "host/SubsystemRecord.h"
#include "platform/store/StoreBindings.h"

LH_SUBSYSTEM(store) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishStore;
  return r;
}
