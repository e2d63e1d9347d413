#pragma once

#include "engine/Component.h"
#include "engine/gesture/GestureSelectable.h"
#include "script/FunctionRef.h"

namespace Wraper {

// A selectable of the touch-gesture input that runs a script's callables when it is selected
// or deselected, by a finger or by Select()/Deselect().
class SelectableInterface
    : public engine::ComponentOf<SelectableInterface, engine::GestureSelectable> {
 public:
  SelectableInterface() { connect(); }
  SelectableInterface(const SelectableInterface& other)
      : ComponentOf<SelectableInterface, engine::GestureSelectable>(other),
        select_(other.select_),
        deselect_(other.deselect_) {
    connect();
  }
  SelectableInterface& operator=(const SelectableInterface&) = delete;

  void SetSelectAction(script::FunctionRef selectAction) { select_ = std::move(selectAction); }
  void SetDeselectAction(script::FunctionRef deselectAction) {
    deselect_ = std::move(deselectAction);
  }
  void OnSelect(int /*finger*/) {
    if (select_) select_.invoke();
  }
  void OnDeselect() {
    if (deselect_) deselect_.invoke();
  }

 private:
  // The events belong to this object, so the listeners cannot outlive it.
  void connect() {
    onSelect.addListener([this](const engine::Finger& f) { OnSelect(f.index); });
    onDeselect.addListener([this] { OnDeselect(); });
  }

  script::FunctionRef select_;
  script::FunctionRef deselect_;
};

}  // namespace Wraper
