#pragma once

namespace Map {

// Registers the grid map and path finding components, with their scene fields, so that
// scenes, templates and addComponent by name can make them. Safe to call more than once.
void registerComponents();

}  // namespace Map
