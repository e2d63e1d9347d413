#pragma once

// Adds every subsystem's script publisher and built-in module, once, before anything boots.
void registerSubsystems();
