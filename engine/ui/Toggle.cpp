/*
 * Flips between on and off and keeps its group informed. Changes by click, submit or setter go
 * through set, which updates the state, lets the group turn the others off, shows the graphic and
 * then runs listeners. A toggle is registered with its group only while active and enabled, so
 * setGroup and onEnable both register it, whichever comes last.
 */
#include "engine/ui/Toggle.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// The copy points at the same group but is not registered there until onEnable or setGroup; the
// graphic and the listeners are not copied.
Toggle::Toggle(const Toggle& other)
    : ComponentOf<Toggle, Selectable>(other), isOn_(other.isOn_), group_(other.group_) {}

ToggleGroup* Toggle::group() const { return group_.lock().get(); }

void Toggle::setGroup(const std::shared_ptr<ToggleGroup>& group) {
  if (auto old = group_.lock()) old->unregisterToggle(*this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->registerToggle(*this);
    if (isOn_) group->notifyToggleOn(*this);
  }
}

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  auto g = group_.lock();
  // The last one on in a group that must keep one stays on.
  if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff && g->activeToggles().size() == 1)
    return;
  isOn_ = on;
  // The others go off first, so their listeners hear false before this toggle's hear true.
  if (on && g && isActiveAndEnabled()) g->notifyToggleOn(*this);
  showGraphic();
  if (notify) onValueChanged.invoke(on);
  if (g && notify)
    g->onActiveToggleChanged.invoke(g->anyTogglesOn() ? (on ? this : nullptr) : nullptr);
}

// Hides by alpha alone, keeping the graphic's red, green and blue.
void Toggle::showGraphic() {
  if (auto gr = graphic.lock()) {
    Color c = gr->color();
    c.a = isOn_ ? 1.f : 0.f;
    gr->setColor(c);
  }
}

void Toggle::onPointerClick(PointerEventData& data) {
  if (leftButton(data) && isInteractable() && isActiveAndEnabled()) setIsOn(!isOn_);
}

void Toggle::onSubmit(BaseEventData&) {
  if (isInteractable() && isActiveAndEnabled()) setIsOn(!isOn_);
}

void Toggle::onEnable() {
  if (auto g = group_.lock()) {
    g->registerToggle(*this);
    // If two toggles of a group are both on, the one enabled later wins and the earlier one goes
    // off.
    if (isOn_) g->notifyToggleOn(*this);
  }
  showGraphic();
}

void Toggle::onDisable() {
  Selectable::onDisable();
  if (auto g = group_.lock()) g->unregisterToggle(*this);
}

void Toggle::registerType() {
  auto b = ComponentRegistry::instance().add<Toggle>();
  addSelectableFields(b);
  b.setter<bool>("isOn", [](Toggle& t, bool on) { t.setIsOnWithoutNotify(on); })
      .field("graphic", &Toggle::graphic)
      .setter<std::weak_ptr<ToggleGroup>>(
          "group", [](Toggle& t, std::weak_ptr<ToggleGroup> g) { t.setGroup(g.lock()); });
}

}  // namespace engine
