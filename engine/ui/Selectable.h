#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Values.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Something a pointer can press and the event system can select: it tracks hover, press and
// selection, is interactable only when its own flag and every canvas group above allow it,
// and tints its target graphic by state.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  std::weak_ptr<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};

  // The flag and the canvas groups above.
  bool isInteractable() const;
  State state() const;
  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }
  // Makes this the event system's selection.
  void select();
  // Applies the tint of the current state now.
  void refreshTint();

  void onPointerDown(PointerEventData& data) override;
  void onPointerUp(PointerEventData& data) override;
  void onPointerEnter(PointerEventData& data) override;
  void onPointerExit(PointerEventData& data) override;
  void onSelect(BaseEventData& data) override;
  void onDeselect(BaseEventData& data) override;
  void onDisable() override;

  // Registers the fields every selectable has on a type of the registry.
  template <class T>
  static void addSelectableFields(ComponentTypeBuilder<T>& b) {
    b.template field<bool>("interactable", &T::interactable);
    b.template field<std::weak_ptr<Graphic>>("targetGraphic", &T::targetGraphic);
    b.template setter<Color>("normalColor", [](T& s, Color c) { s.normalColor = c; });
    b.template setter<Color>("highlightedColor", [](T& s, Color c) { s.highlightedColor = c; });
    b.template setter<Color>("pressedColor", [](T& s, Color c) { s.pressedColor = c; });
    b.template setter<Color>("disabledColor", [](T& s, Color c) { s.disabledColor = c; });
  }

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);
  bool leftButton(const PointerEventData& data) const;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  bool selected_ = false;
};

}  // namespace engine
