/*
 * Pointer clicks and submits both end in click(), so its interactable and active checks gate
 * either route, and a refused press runs no listener.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/EventData.h"

namespace engine {

bool Button::click() {
  if (!isInteractable() || !isActiveAndEnabled()) return false;
  onClick.invoke();
  return true;
}

void Button::onPointerClick(PointerEventData& data) {
  if (leftButton(data)) click();
}

void Button::onSubmit(BaseEventData&) { click(); }

void Button::registerType() {
  auto b = ComponentRegistry::instance().add<Button>();
  addSelectableFields(b);
}

}  // namespace engine
