#pragma once

#include "script/Runtime.h"

// Publishes the engine's own types under "Engine.", in the order of the list in
// EngineTypes.cpp (a base before the types derived from it).
void publishEngineTypes(script::Runtime& rt);
