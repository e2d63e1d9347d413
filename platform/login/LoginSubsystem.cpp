// Account login and play-time limits: XTapTapWaper for scripts; results go through the
// host's callback queue.
#include "host/SubsystemRecord.h"
#include "platform/login/LoginBindings.h"

LH_SUBSYSTEM(login) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishLogin;
  return r;
}
