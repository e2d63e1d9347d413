/*
 * Tells the component registry about the pool's types and the fields that files may set, after the
 * engine's animation components have been registered.
 */
#include "pool_sound/PoolComponents.h"

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "pool_sound/AudioInterface.h"
#include "pool_sound/PoolObject.h"
#include "pool_sound/RecyleAnimator.h"
#include "pool_sound/RecyleInterface.h"
#include "pool_sound/RecyleObj.h"
#include "pool_sound/RecyleParticle.h"
#include "pool_sound/TimedAutoRecycle.h"

void registerPoolComponents() {
  // Makes repeated calls harmless: after the first one, nothing is registered again.
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerAnimationComponents();
  auto& reg = engine::ComponentRegistry::instance();
  // The quoted names are the keys by which fields are found, separate from the C++ members;
  // renaming a key breaks files that use the old one.
  reg.add<PoolObject>().field("poolName", &PoolObject::poolName);
  reg.add<RecyleObj>();
  reg.add<RecyleAnimator>().field("animator", &RecyleAnimator::animator);
  reg.add<RecyleParticle>().field("particle", &RecyleParticle::particle);
  reg.add<RecyleInterface>().field("recyleObjs", &RecyleInterface::recyleObjs);
  reg.add<AudioInterface>().field("audio", &AudioInterface::audio);
  reg.add<AudiosInterface>().field("audios", &AudiosInterface::audios);
  reg.add<Orl::TimedAutoRecycle>().field("TimeBeforeRecycle",
                                         &Orl::TimedAutoRecycle::TimeBeforeRecycle);
}
