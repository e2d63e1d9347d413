#pragma once

namespace script {
class Runtime;
}

// The camera rigs, image effects and scene components shown to scripts.
void publishEffects(script::Runtime& rt);
