/*
 * Forwards each call to the listed parts, skipping those that no longer exist.
 */
#include "pool_sound/RecyleInterface.h"

void RecyleInterface::Reuse() {
  for (const auto& w : recyleObjs)
    if (auto r = w.lock()) r->Reuse();
}

void RecyleInterface::Recyle() {
  for (const auto& w : recyleObjs)
    if (auto r = w.lock()) r->Recyle();
}
