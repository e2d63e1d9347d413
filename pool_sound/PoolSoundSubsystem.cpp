// Object pools and their recycling components.
#include "host/SubsystemRecord.h"
#include "pool_sound/PoolComponents.h"
#include "pool_sound/PoolSoundBindings.h"

LH_SUBSYSTEM(pool_sound) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishPoolSound;
  r.components = registerPoolComponents;
  return r;
}
