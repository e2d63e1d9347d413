// Camera rigs, image effects and animated scene components; the engine's scene component types
// (renderers, colliders, audio sources, behaviour trees) that their scenes name.
#include "effects/EffectsBindings.h"
#include "effects/EffectsComponents.h"
#include "host/SubsystemRecord.h"

LH_SUBSYSTEM(effects) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishEffects;
  r.components = registerEffectsComponents;
  return r;
}
