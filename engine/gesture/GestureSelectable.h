#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/gesture/Finger.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An object of the scene that fingers select: selecting it (by a finger or by code) raises
// its select event and, unless several may be selected at once, deselects the others;
// deselecting raises its deselect event.
class GestureSelectable : public ComponentOf<GestureSelectable> {
 public:
  bool deselectOnUp = false;
  UiEvent<const Finger&> onSelect;
  UiEvent<> onDeselect;

  GestureSelectable() = default;
  GestureSelectable(const GestureSelectable& other)
      : ComponentOf<GestureSelectable>(other), deselectOnUp(other.deselectOnUp) {}
  GestureSelectable& operator=(const GestureSelectable&) = delete;

  bool isSelected() const { return selected_; }
  // Selects it for `finger` (a default finger when code selects it).
  void select(const Finger& finger = Finger{});
  void deselect();

  // Every enabled selectable that is selected.
  static std::vector<GestureSelectable*> selected();
  static void deselectAll();
  // Whether several can be selected at once (default no).
  static bool& allowMultiple();

  void update() override;
  void onDisable() override;

  static void registerType();

 private:
  bool selected_ = false;
  int finger_ = 0;
  bool byFinger_ = false;
};

}  // namespace engine
