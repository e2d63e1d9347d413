#pragma once

namespace engine {

// Registers the UI components (Text, Slider, Button) and their scene fields.
void registerUiComponents();

}  // namespace engine
