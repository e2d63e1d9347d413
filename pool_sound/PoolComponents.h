#pragma once

// Registers the pool and recycling components (and the animator and particle stand-ins they
// reset) so scene and template files can name them.
void registerPoolComponents();
