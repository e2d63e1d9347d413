#pragma once

#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A button: a click on it (pointer released over what it pressed) or a submit while it is
// selected runs its click listeners, when it is interactable.
class Button : public ComponentOf<Button, Selectable>,
               public PointerClickHandler,
               public SubmitHandler {
 public:
  using Action = std::function<void()>;

  UiEvent<> onClick;

  // Presses the button: runs every listener when it is interactable, enabled and on an object
  // active in the hierarchy. False when it could not be pressed.
  bool click();

  void onPointerClick(PointerEventData& data) override;
  void onSubmit(BaseEventData& data) override;

  static void registerType();
};

}  // namespace engine
