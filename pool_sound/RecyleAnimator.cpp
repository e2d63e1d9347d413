/*
 * Remembers the state of layer 0 at start, disables the animator on recycling, then enables it and
 * replays that state from its beginning on reuse.
 */
#include "pool_sound/RecyleAnimator.h"

#include "engine/GameObject.h"

void RecyleAnimator::start() {
  if (!animator.lock() && gameObject()) animator = gameObject()->getComponent<engine::Animator>();
  if (auto a = animator.lock()) initAnimationNameHash = a->currentStateFullPathHash(0);
}

void RecyleAnimator::Recyle() {
  if (auto a = animator.lock()) a->setEnabled(false);
}

void RecyleAnimator::Reuse() {
  if (auto a = animator.lock()) {
    a->setEnabled(true);
    a->play(initAnimationNameHash, 0, 0.0f);
  }
}
