#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void registerUiComponents() {
  Text::registerType();
  Slider::registerType();
  Button::registerType();
}

}  // namespace engine
