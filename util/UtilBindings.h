#pragma once

namespace script {
class Runtime;
}

// Publishes Core.Util.Random and BitWaper to scripts.
void publishUtil(script::Runtime& rt);
