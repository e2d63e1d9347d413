#include "effects/EffectsComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"

void registerEffectsComponents() {
  engine::registerRenderComponents();
  engine::registerPhysicsComponents();
  engine::registerAudioComponents();
  engine::registerBehaviourComponents();
}
