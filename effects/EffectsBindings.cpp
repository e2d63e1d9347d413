#include "effects/EffectsBindings.h"

#include "script/Runtime.h"

void publishEffects(script::Runtime& /*rt*/) {}
