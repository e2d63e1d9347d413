/*
 * Gathers the registration of the UI components, and of two gesture ones, in a single call. The
 * list is explicit: each type's header is included and its static registerType is called by name,
 * so a new component needs both an include and a line in the function. For Slider, Text, Toggle,
 * ToggleGroup and UIEffect that call adds the type to the shared ComponentRegistry, along with the
 * fields that can be set through it.
 */
#include "engine/ui/UiComponents.h"

#include "engine/gesture/FingerTap.h"
#include "engine/gesture/GestureSelectable.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEffect.h"

namespace engine {

// Selectable has no line here: it is only a base with protected constructors, and Slider and
// Toggle register its fields on their own types through addSelectableFields.
void registerUiComponents() {
  RectTransform::registerType();
  Canvas::registerType();
  CanvasScaler::registerType();
  AspectRatioFitter::registerType();
  CanvasGroup::registerType();
  LayoutElement::registerType();
  HorizontalLayoutGroup::registerType();
  GridLayoutGroup::registerType();
  Image::registerType();
  RawImage::registerType();
  Text::registerType();
  Outline::registerType();
  UIEffect::registerType();
  EventSystem::registerType();
  GraphicRaycaster::registerType();
  Slider::registerType();
  Button::registerType();
  Toggle::registerType();
  ToggleGroup::registerType();
  InputField::registerType();
  ScrollRect::registerType();
  RecyclingList::registerType();
  FingerTap::registerType();
  GestureSelectable::registerType();
}

}  // namespace engine
