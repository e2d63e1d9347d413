#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A button: pressing it runs its click actions in the order they were added.
class Button : public ComponentOf<Button> {
 public:
  using Action = std::function<void()>;

  bool interactable = true;
  std::vector<Action> onClick;

  // Presses the button: runs every action when it is interactable, enabled and on an object
  // active in the hierarchy. False when it could not be pressed.
  bool click();

  static void registerType();
};

}  // namespace engine
