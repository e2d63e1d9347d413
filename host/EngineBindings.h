#pragma once

#include "script/Runtime.h"

// Publishes the engine's basic types under "Engine.": value types, Object, GameObject,
// Component, Transform, Time, Application, Screen and their enumerations.
void publishEngineTypes(script::Runtime& rt);
