#pragma once

#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch: a click or a submit flips it; its graphic shows while it is on. In a group
// it turns the others off, and stays on when the group does not allow switching off.
class Toggle : public ComponentOf<Toggle, Selectable>,
               public PointerClickHandler,
               public SubmitHandler {
 public:
  UiEvent<bool> onValueChanged;
  std::weak_ptr<Graphic> graphic;

  Toggle() = default;
  Toggle(const Toggle& other);
  Toggle& operator=(const Toggle&) = delete;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  void setIsOnWithoutNotify(bool on) { set(on, false); }
  ToggleGroup* group() const;
  void setGroup(const std::shared_ptr<ToggleGroup>& group);

  void onPointerClick(PointerEventData& data) override;
  void onSubmit(BaseEventData& data) override;
  void onEnable() override;
  void onDisable() override;

  static void registerType();

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic();

  bool isOn_ = true;
  std::weak_ptr<ToggleGroup> group_;
};

}  // namespace engine
