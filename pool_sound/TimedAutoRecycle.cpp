/*
 * Each enabling starts a new routine that waits and then deactivates the object.
 */
#include "pool_sound/TimedAutoRecycle.h"

#include "engine/GameObject.h"

namespace Orl {

void TimedAutoRecycle::onEnable() { startRoutine(recycleLater()); }

engine::Routine TimedAutoRecycle::recycleLater() {
  co_await engine::waitForSeconds(TimeBeforeRecycle);
  if (gameObject()) gameObject()->setActive(false);
}

}  // namespace Orl
