/*
 * Forwards each script call to the ScrollSnap found on the given object at that moment and keeps
 * no state of its own.
 */
#include "ui/ScrollWaper.h"

std::int32_t ScrollWaper::Set_Listener_OnSnap(engine::GameObject& object,
                                              ScrollSnap::SnapCallback callback) {
  auto s = object.getComponent<ScrollSnap>();
  return s ? s->AddSnapListener(std::move(callback)) : 0;
}

void ScrollWaper::Remove_listener_OnSnap(engine::GameObject& object, std::int32_t handle) {
  auto s = object.getComponent<ScrollSnap>();
  if (!s) return;
  // Real handles start at 1, which leaves 0 free to mean every listener.
  if (handle == 0)
    s->RemoveSnapListener();
  else
    s->RemoveSnapListener(handle);
}

void ScrollWaper::Set_Scroll_Snap(engine::GameObject& object, std::int32_t index) {
  if (auto s = object.getComponent<ScrollSnap>()) s->SnapTo(index);
}
