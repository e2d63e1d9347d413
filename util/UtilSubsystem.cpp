// Random numbers, bit helpers and decimal numbers for scripts.
#include "host/SubsystemRecord.h"
#include "util/ComputeTest.h"
#include "util/DecimalBindings.h"
#include "util/UtilBindings.h"

LH_SUBSYSTEM(util) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = [](script::Runtime& rt) {
    publishUtil(rt);
    publishDecimal(rt);
  };
  r.components = ComputeTest::registerType;
  return r;
}
