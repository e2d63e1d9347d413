#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle;

// Toggles of which at most one is on; with allowSwitchOff false, one always stays on once one
// was turned on.
class ToggleGroup : public ComponentOf<ToggleGroup> {
 public:
  bool allowSwitchOff = false;
  // The toggle that was just turned on (null when the last one went off).
  UiEvent<Toggle*> onActiveToggleChanged;

  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other)
      : ComponentOf<ToggleGroup>(other), allowSwitchOff(other.allowSwitchOff) {}
  ToggleGroup& operator=(const ToggleGroup&) = delete;

  void registerToggle(Toggle& t);
  void unregisterToggle(Toggle& t);
  // Turns every other toggle off; `t` is on.
  void notifyToggleOn(Toggle& t);
  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  void setAllTogglesOff();

  static void registerType();

 private:
  std::vector<std::weak_ptr<Toggle>> toggles_;
};

}  // namespace engine
