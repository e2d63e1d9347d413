#pragma once

namespace engine {

// Registers the UI components and their scene fields.
void registerUiComponents();

}  // namespace engine
