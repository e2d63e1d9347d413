/*
 * Tracks which objects are selected through a shared list of weak pointers beside each object's
 * own flag. select() sets the flag and adds an entry, deselect() clears just the flag, and
 * selected() purges stale entries when next asked.
 */
#include "engine/gesture/GestureSelectable.h"

#include <memory>

#include "engine/ComponentRegistry.h"
#include "engine/gesture/FingerManager.h"

namespace engine {

namespace {

std::vector<std::weak_ptr<GestureSelectable>>& selectedList() {
  static std::vector<std::weak_ptr<GestureSelectable>> list;
  return list;
}

}  // namespace

bool& GestureSelectable::allowMultiple() {
  static bool multiple = false;
  return multiple;
}

std::vector<GestureSelectable*> GestureSelectable::selected() {
  auto& list = selectedList();
  std::erase_if(list, [](const std::weak_ptr<GestureSelectable>& w) {
    auto s = w.lock();
    return !s || s->isDestroyed() || !s->selected_;
  });
  std::vector<GestureSelectable*> out;
  for (const auto& w : list) out.push_back(w.lock().get());
  return out;
}

void GestureSelectable::deselectAll() {
  for (GestureSelectable* s : selected()) s->deselect();
}

void GestureSelectable::select(const Finger& finger) {
  if (!isActiveAndEnabled()) return;
  // The others' deselect events run before this one's select event.
  if (!allowMultiple())
    for (GestureSelectable* other : selected())
      if (other != this) other->deselect();
  finger_ = finger.index;
  // A lifted or default finger has set false, so update() does not deselect on its account: a
  // selection made from a tap, reported once the finger is up, stays even with deselectOnUp.
  byFinger_ = finger.set;
  if (selected_) return;
  selected_ = true;
  selectedList().push_back(std::static_pointer_cast<GestureSelectable>(shared_from_this()));
  onSelect.invoke(finger);
}

void GestureSelectable::deselect() {
  if (!selected_) return;
  // Cleared before the event, so a listener that calls deselect() again returns at once.
  selected_ = false;
  byFinger_ = false;
  onDeselect.invoke();
}

void GestureSelectable::update() {
  if (!selected_ || !byFinger_ || !deselectOnUp) return;
  for (const auto& f : FingerManager::fingers())
    if (f.index == finger_ && f.set) return;
  deselect();
}

void GestureSelectable::onDisable() { deselect(); }

void GestureSelectable::registerType() {
  ComponentRegistry::instance().add<GestureSelectable>().field("deselectOnUp",
                                                               &GestureSelectable::deselectOnUp);
}

}  // namespace engine
