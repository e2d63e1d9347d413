/*
 * Keeps three flags for hover, press and selection, and derives a single state from them whenever
 * the tint is refreshed. Each pointer or selection callback changes its flag and then calls
 * refreshTint, which asks state which colour to push to the target graphic. Nothing here watches
 * the interactable flag or the canvas groups, so after a change to those refreshTint has to be
 * called for the colour to follow.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Copies settings only: the three flags start false and targetGraphic starts empty, so refreshTint
// does nothing on the copy until a graphic is assigned.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      normalColor(other.normalColor),
      highlightedColor(other.highlightedColor),
      pressedColor(other.pressedColor),
      selectedColor(other.selectedColor),
      disabledColor(other.disabledColor) {}

bool Selectable::isInteractable() const {
  const GameObject* go = gameObject();
  return interactable && go && CanvasGroup::allowsInteraction(*go);
}

// The first match wins, so the order is the priority: a control that is hovered, selected and
// pressed at once reports Pressed.
Selectable::State Selectable::state() const {
  if (!isInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (selected_) return State::Selected;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::select() {
  EventSystem* system = EventSystem::current();
  if (!system || system->alreadySelecting() || !gameObject()) return;
  system->setSelectedGameObject(gameObject()->shared());
}

void Selectable::refreshTint() {
  auto g = targetGraphic.lock();
  if (!g) return;
  switch (state()) {
    case State::Normal:
      g->setColor(normalColor);
      break;
    case State::Highlighted:
      g->setColor(highlightedColor);
      break;
    case State::Pressed:
      g->setColor(pressedColor);
      break;
    case State::Selected:
      g->setColor(selectedColor);
      break;
    case State::Disabled:
      g->setColor(disabledColor);
      break;
  }
}

bool Selectable::leftButton(const PointerEventData& data) const {
  return data.button == PointerEventData::InputButton::Left;
}

void Selectable::onPointerDown(PointerEventData& data) {
  if (!leftButton(data) || !isInteractable()) return;
  select();
  pressed_ = true;
  refreshTint();
}

// Unlike onPointerDown this does not ask isInteractable: a control disabled in mid-press must
// still drop the flag, or it would report Pressed once interactable again.
void Selectable::onPointerUp(PointerEventData& data) {
  if (!leftButton(data)) return;
  pressed_ = false;
  refreshTint();
}

void Selectable::onPointerEnter(PointerEventData&) {
  hovered_ = true;
  refreshTint();
}

void Selectable::onPointerExit(PointerEventData&) {
  hovered_ = false;
  refreshTint();
}

void Selectable::onSelect(BaseEventData&) {
  selected_ = true;
  refreshTint();
}

void Selectable::onDeselect(BaseEventData&) {
  selected_ = false;
  refreshTint();
}

// An override in a derived class has to call this, as Toggle does, or stale flags survive the
// disabling.
void Selectable::onDisable() { pressed_ = hovered_ = selected_ = false; }

}  // namespace engine
