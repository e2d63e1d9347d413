/*
 * Forwards script calls to the list component of the given object. The component is looked up on
 * each call, so nothing is kept here between calls.
 */
#include "ui/InfinitScrollWaper.h"

#include "engine/ui/RecyclingList.h"

namespace {

std::shared_ptr<engine::RecyclingList> listOf(engine::GameObject& object) {
  return object.getComponent<engine::RecyclingList>();
}

}  // namespace

void InfinitScrollWaper::RefreshScroll(engine::GameObject& object) {
  if (auto l = listOf(object)) l->refreshCells();
}

void InfinitScrollWaper::FillScroll(engine::GameObject& object, std::int32_t totalCount) {
  if (auto l = listOf(object)) {
    // The total goes in first, so that the refill from cell 0 works with it.
    l->setTotalCount(totalCount);
    l->refillCells(0);
  }
}

void InfinitScrollWaper::ClearScroll(engine::GameObject& object) {
  if (auto l = listOf(object)) l->clearCells();
}

void InfinitScrollWaper::SetInstantiateCallback(engine::GameObject& object, ItemCallback callback) {
  if (auto l = listOf(object))
    l->setItemCallback([cb = std::move(callback)](engine::Transform& t, int i) {
      // Calling an empty std::function would throw, so it is tested here.
      if (cb) cb(&t, i);
    });
}

void InfinitScrollWaper::SnapItem(engine::GameObject& object, std::int32_t index, float speed) {
  if (auto l = listOf(object)) l->scrollToCell(index, speed);
}
