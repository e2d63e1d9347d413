#pragma once

// Registers the component types of this subsystem, and the engine's renderers, colliders,
// audio sources and behaviour trees, for scene and template files.
void registerEffectsComponents();
