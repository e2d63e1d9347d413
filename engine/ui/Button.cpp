#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"

namespace engine {

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // An action may replace the list (a dialog giving its button a new job): run a copy.
  const std::vector<Action> actions = onClick;
  for (const auto& action : actions)
    if (action) action();
  return true;
}

void Button::registerType() {
  ComponentRegistry::instance().add<Button>().field("interactable", &Button::interactable);
}

}  // namespace engine
