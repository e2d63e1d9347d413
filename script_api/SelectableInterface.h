#pragma once

#include "engine/Component.h"
#include "script/FunctionRef.h"

namespace Wraper {

// Runs a script's callables when the touch-gesture input selects or deselects its object.
class SelectableInterface : public engine::ComponentOf<SelectableInterface> {
 public:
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
  script::FunctionRef select_;
  script::FunctionRef deselect_;
};

}  // namespace Wraper
