// The scripts' HTTP requests.
#include "host/SubsystemRecord.h"
#include "http/HttpBindings.h"

LH_SUBSYSTEM(http) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishHttp;
  return r;
}
