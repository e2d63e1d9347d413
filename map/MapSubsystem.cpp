// Grid maps and path finding.
#include "host/SubsystemRecord.h"
#include "map/MapBindings.h"
#include "map/MapComponents.h"

LH_SUBSYSTEM(map) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishMap;
  r.components = Map::registerComponents;
  return r;
}
